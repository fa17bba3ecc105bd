#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {

// A settings file is a handful of lines; anything much bigger is not ours.
constexpr size_t kMaxFileBytes = size_t{64} * 1024;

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
    // Without blocking: a FIFO or a terminal at the path must not stop the game from starting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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

struct Parsed {
    std::vector<SettingsStore::Line> lines;
    std::map<std::string, bool> values;
    int firstBadLine = 0;
    int badLines = 0;
};

// "key=true|false" lines are settings (the last one of a key counts); blank lines and "#"
// comments are kept; anything else is counted as not understood and kept as it is.
Parsed parse(std::string_view text) {
    Parsed parsed;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        SettingsStore::Line line{std::string(raw), {}};
        const std::string_view content = trim(raw);
        if (!content.empty() && content.front() != '#') {
            const size_t equals = content.find('=');
            const std::string_view key = trim(content.substr(0, equals));
            const std::string_view value = equals == std::string_view::npos ? "" : trim(content.substr(equals + 1));
            if (isValidKey(key) && (value == "true" || value == "false")) {
                line.key = std::string(key);
                parsed.values[line.key] = value == "true";
            } else if (parsed.badLines++ == 0) {
                parsed.firstBadLine = lineNumber;
            }
        }
        parsed.lines.push_back(std::move(line));
    }
    return parsed;
}

// A write beyond the file-size limit kills the process while this signal has its default
// action; ignored, the write fails (EFBIG) and is reported like a full disk. A handler someone
// installed is left alone.
void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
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

// A temporary file of ours is the settings file's name, this and mkostemp's six characters.
constexpr std::string_view kTemporaryMark = ".write-";
constexpr size_t kRandomChars = 6;

bool isRandomChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether `name` is one of our temporary files for the file `base`: "<base>.write-XXXXXX", or
// the "<base>.XXXXXX" of earlier versions when its six characters are not all small letters (a
// word such as "backup" is someone's copy, not ours).
bool isOurTemporary(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() || name.substr(0, base.size()) != base) return false;
    std::string_view rest = name.substr(base.size());
    const bool marked = rest.substr(0, kTemporaryMark.size()) == kTemporaryMark;
    rest.remove_prefix(marked ? kTemporaryMark.size() : 1);
    if (!marked && name[base.size()] != '.') return false;
    if (rest.size() != kRandomChars || !std::all_of(rest.begin(), rest.end(), isRandomChar)) return false;
    return marked || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Links followed before the chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// The file a write replaces: `path` itself, or for a link the file the links lead to, so the
// link stays a link. Empty, with `why`, for a link that leads nowhere or round in a loop.
std::string fileToReplace(const std::string& path, std::string& why) {
    std::filesystem::path at(path);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (hop == 0) return at.string(); // no file yet: the write makes it
            why = "a link to " + at.string() + ", which does not exist";
            return {};
        }
        if (!S_ISLNK(info.st_mode)) return at.string();
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) {
            why = error.message();
            return {};
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    why = "a loop of links";
    return {};
}

// Removes the temporary files of writes that never finished (the game was killed during one):
// regular files of ours beside `path`, never a link or someone else's file.
void removeLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const std::string base = file.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (!isOurTemporary(name, base) || ::lstat(entry.path().c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) ::unlink(entry.path().c_str());
    }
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
    // Only a regular file is replaced: a FIFO, a device or a link to one stays as it is.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        why = "not a regular file";
        return false;
    }
    // A new file of a name nobody could have prepared, never opened through a link left there.
    std::string temporary = path + std::string(kTemporaryMark) + std::string(kRandomChars, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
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

} // namespace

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
    _lines.clear();
    _values.clear();
    _loaded = false;
    _writeFailureReported = false;
}

void SettingsStore::loadIfNeeded() {
    if (_loaded) return;
    _loaded = true;
    std::string why;
    const std::string target = fileToReplace(_filePath, why);
    if (target.empty()) {
        warn("settings: %s is %s; using the defaults, and changes last only for this run", _filePath.c_str(),
             why.c_str());
        _writeFailureReported = true; // the one line for this file
        return;
    }
    removeLeftoverTemporaries(target);
    std::string text;
    switch (readWholeFile(_filePath, text, why)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            warn("settings: cannot read %s (%s); using the defaults", _filePath.c_str(), why.c_str());
            return;
        case ReadResult::Read:
            break;
    }
    if (text.find('\0') != std::string::npos) {
        warn("settings: %s is not a text file; using the defaults", _filePath.c_str());
        return;
    }
    Parsed parsed = parse(text);
    if (parsed.badLines == 1) {
        warn("settings: %s line %d is not key=true|false; kept as it is", _filePath.c_str(), parsed.firstBadLine);
    } else if (parsed.badLines > 1) {
        warn("settings: %s line %d and %d more are not key=true|false; kept as they are", _filePath.c_str(),
             parsed.firstBadLine, parsed.badLines - 1);
    }
    _lines = std::move(parsed.lines);
    _values = std::move(parsed.values);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    loadIfNeeded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) { return setBoolsForKeys({{key, value}}); }

bool SettingsStore::setBoolsForKeys(const std::vector<std::pair<std::string, bool>>& values) {
    for (const auto& [key, value] : values) {
        if (!isValidKey(key)) {
            warn("settings: \"%s\" cannot be a key", key.c_str());
            return false;
        }
    }
    loadIfNeeded();
    for (const auto& [key, value] : values) _values[key] = value;
    return write();
}

bool SettingsStore::write() {
    // The file's own lines stay where they were (a setting read twice is written once, at its
    // first place); new settings follow.
    std::string data = _lines.empty() ? "# Picnic settings\n" : "";
    std::set<std::string> written;
    const auto writeSetting = [&](const std::string& key) {
        if (!written.insert(key).second) return;
        data += key;
        data += _values.at(key) ? "=true\n" : "=false\n";
    };
    for (const Line& line : _lines) {
        if (line.key.empty()) {
            data += line.text;
            data += '\n';
        } else {
            writeSetting(line.key);
        }
    }
    for (const auto& entry : _values) writeSetting(entry.first);
    ignoreFileSizeSignal();
    std::string why;
    const std::string target = fileToReplace(_filePath, why);
    if (!target.empty() && replaceFileAtomically(target, data, why)) {
        _writeFailureReported = false;
        if (afterWrite()) afterWrite()();
        return true;
    }
    if (!_writeFailureReported) {
        warn("settings: cannot write %s (%s); changes last only for this run", _filePath.c_str(), why.c_str());
        _writeFailureReported = true;
    }
    return false;
}

} // namespace eng
