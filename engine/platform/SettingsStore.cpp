#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"

namespace eng {

namespace {

// A settings file is a handful of lines; anything much bigger is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

bool isValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (c <= ' ' || c > '~' || c == '=' || c == '#') return false;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > kMaxFileBytes) {
            why = "too large";
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// The line number of the first line that is not "key=true|false", a comment or blank.
std::optional<int> parse(std::string_view text, std::map<std::string, bool>& values) {
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return lineNumber;
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (!isValidKey(key)) return lineNumber;
        if (value == "true") {
            values[std::string(key)] = true;
        } else if (value == "false") {
            values[std::string(key)] = false;
        } else {
            return lineNumber;
        }
    }
    return std::nullopt;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `data` to a temporary file beside `path`, syncs it and renames it over `path`; on
// failure `path` is untouched and `why` says what went wrong.
bool replaceFileAtomically(const std::string& path, const std::string& data, std::string& why) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            why = error.message();
            return false;
        }
    }
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on disk.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

std::function<void()>& afterWrite() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SettingsStore::setAfterWrite(std::function<void()> hook) { afterWrite() = std::move(hook); }

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore store(defaultFilePath());
    return &store;
}

std::string SettingsStore::defaultFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/picnic/settings.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/picnic/settings.txt";
    return "picnic-settings.txt";
}

SettingsStore::SettingsStore(std::string filePath) : _filePath(std::move(filePath)) {}

void SettingsStore::setFilePath(std::string filePath) {
    _filePath = std::move(filePath);
    _values.clear();
    _loaded = false;
    _writeFailureReported = false;
}

void SettingsStore::loadIfNeeded() {
    if (_loaded) return;
    _loaded = true;
    std::string text;
    std::string why;
    switch (readWholeFile(_filePath, text, why)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            log("settings: cannot read %s (%s); using the defaults", _filePath.c_str(), why.c_str());
            return;
        case ReadResult::Read:
            break;
    }
    std::map<std::string, bool> values;
    if (text.find('\0') != std::string::npos) {
        log("settings: %s is not a text file; using the defaults", _filePath.c_str());
    } else if (auto badLine = parse(text, values)) {
        log("settings: %s line %d is not key=true|false; using the defaults", _filePath.c_str(), *badLine);
    } else {
        _values = std::move(values);
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    loadIfNeeded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) {
    if (!isValidKey(key)) {
        log("settings: \"%s\" cannot be a key", key.c_str());
        return false;
    }
    loadIfNeeded();
    _values[key] = value;
    return write();
}

bool SettingsStore::write() {
    std::string data = "# Picnic settings\n";
    for (const auto& [key, value] : _values) {
        data += key;
        data += value ? "=true\n" : "=false\n";
    }
    std::string why;
    if (replaceFileAtomically(_filePath, data, why)) {
        _writeFailureReported = false;
        if (afterWrite()) afterWrite()();
        return true;
    }
    if (!_writeFailureReported) {
        log("settings: cannot write %s (%s); changes last only for this run", _filePath.c_str(), why.c_str());
        _writeFailureReported = true;
    }
    return false;
}

}  // namespace eng
