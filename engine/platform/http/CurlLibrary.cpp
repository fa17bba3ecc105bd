/*
 * Opens libcurl at run time, fills a table with its functions and starts it, keeping the outcome,
 * good or bad, for the life of the process.
 */
#include "engine/platform/http/CurlLibrary.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace eng {
namespace {

std::optional<CurlLibrary> loadCurl(std::string& error) {
    // Static because the table's pointers lead into this library after the function returns.
    static SharedLibrary library;
    if (!library.open("libcurl.so.4", error)) return std::nullopt;
    CurlLibrary table;
#define PICNIC_CURL_BOUND(member, function)                                                                            \
    if (!library.bind(table.member, #function, error)) return std::nullopt;
    PICNIC_CURL_FUNCTIONS(PICNIC_CURL_BOUND)
#undef PICNIC_CURL_BOUND
    if (const CURLcode code = table.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error = std::string("libcurl does not start: ") + table.easyStrerror(code);
        return std::nullopt;
    }
    return table;
}

} // namespace

const CurlLibrary* curlLibrary(std::string& error) {
    static std::string failure;
    // Initialised once even when threads race; `failure` is declared first because loadCurl writes
    // to it.
    static const std::optional<CurlLibrary> table = loadCurl(failure);
    if (!table) error = failure;
    return table ? &*table : nullptr;
}

} // namespace eng
