/*
 * Checks each address before the back-end gets it; the back-end that opens nothing is created on
 * the first request for an instance when none is installed.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/base/Log.h"
#include "engine/platform/WebAddress.h"

namespace eng {

namespace {

class NoBrowserUrlOpener final : public UrlOpener {
protected:
    bool doOpen(const std::string&) override { return true; }
};

std::unique_ptr<UrlOpener>& installedOpener() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

bool isSafeWebAddress(const std::string& url) {
    if (!isWebAddress(url) || url.size() > 2048) return false;
    // Read as signed, UTF-8 bytes from 0x80 up would be negative and refused as if below the
    // space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace

UrlOpener::~UrlOpener() = default;

UrlOpener* UrlOpener::getInstance() {
    auto& opener = installedOpener();
    if (!opener) opener = std::make_unique<NoBrowserUrlOpener>();
    return opener.get();
}

// The previous opener is destroyed here, so pointers from an earlier getInstance() dangle; null
// brings back the default.
void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener) { installedOpener() = std::move(opener); }

bool UrlOpener::openUrl(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        warn("url: refusing to open \"%s\": not a plain http or https address", url.c_str());
        return false;
    }
    trace("url %s", url.c_str());
    return doOpen(url);
}

} // namespace eng
