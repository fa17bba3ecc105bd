// Opens web addresses outside the game (the browser or the store). A process-wide service:
// getInstance() answers with the installed back-end; until one is installed, one that opens
// nothing, as a headless run wants. The windowed runtime installs the SDL back-end.
//
// openUrl() is the same for every back-end: only http and https addresses without spaces or
// control characters are handed on; each one handed on writes the "url" trace line.
// Owns: the installed back-end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
public:
    virtual ~UrlOpener();

    static UrlOpener* getInstance();
    static void setInstance(std::unique_ptr<UrlOpener> opener);

    // True when the address was handed to the back-end and it accepted it.
    bool openUrl(const std::string& url);

protected:
    virtual bool doOpen(const std::string& url) = 0;
};

// Opens nothing and keeps every address it was given, for tests.
class RecordingUrlOpener final : public UrlOpener {
public:
    const std::vector<std::string>& opened() const { return _opened; }

protected:
    bool doOpen(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> _opened;
};

} // namespace eng
