// The web page's address query (?--seed=7&--trace...) as the game receives it: the page keeps
// each "--" key of the query, decoded as the browser's URLSearchParams decodes it ('+' a space,
// %XX a byte, the first '=' between key and value), and hands "--key" or "--key=value" to the
// command line. The decoding here follows the page's (web/shell.html); what is fuzzed is the
// game's side: any query gives options or a clear refusal (status 2), never a crash.
#include "FuzzSupport.h"
#include "engine/platform/CommandLine.h"

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded decoding; a '%' without two hex digits stays as it is.
std::string formDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The page's arguments from a query ("?" optional).
std::vector<std::string> argumentsFromQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> args;
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            const std::string key = formDecode(pair.substr(0, equals));
            const std::string value = equals == std::string_view::npos ? "" : formDecode(pair.substr(equals + 1));
            if (key.rfind("--", 0) == 0) args.push_back(value.empty() ? key : key + "=" + value);
        }
        if (amp == std::string_view::npos) return args;
        query.remove_prefix(amp + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    std::vector<std::string> words = argumentsFromQuery(fuzzsupport::text(data, size));
    words.insert(words.begin(), "picnic");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    int status = -1;
    const auto options = eng::parseCommandLine(static_cast<int>(argv.size()), argv.data(), status);
    if (!options) FUZZ_CHECK(status == 0 || status == 2);
    return 0;
}
