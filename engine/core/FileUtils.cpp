#include "engine/core/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {
// How much more a read of a file of unknown size asks for each time.
constexpr size_t kReadStep = 64 * 1024;

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Full paths are absolute, so that looking one up again finds the same file.
std::string absolutePath(const fs::path& p) {
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    return (ec ? p : full).lexically_normal().string();
}
} // namespace

FileUtils* FileUtils::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new FileUtils();
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    _cache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    _cache.clear();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    _resolutions = order;
    _cache.clear();
}

void FileUtils::setDefaultResourceRoot(const std::string& root) {
    // The default search path follows the root while nobody has changed the list.
    const bool followsRoot = _searchPaths.empty() || (_searchPaths.size() == 1 && _searchPaths[0] == _defaultRoot);
    _defaultRoot = root;
    if (followsRoot) _searchPaths = root.empty() ? std::vector<std::string>{} : std::vector<std::string>{root};
    _cache.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    fs::path name(filename);
    if (name.is_absolute()) return isRegularFile(name) ? filename : std::string{};
    auto cached = _cache.find(filename);
    if (cached != _cache.end()) return cached->second;

    for (const std::string& searchPath : _searchPaths) {
        // Relative search paths are taken from the resource root.
        fs::path base = fs::path(searchPath).is_absolute() || _defaultRoot.empty()
                            ? fs::path(searchPath)
                            : fs::path(_defaultRoot) / searchPath;
        for (const std::string& sub : _resolutions) {
            fs::path candidate = base / sub / name;
            if (isRegularFile(candidate)) return _cache[filename] = absolutePath(candidate);
        }
        fs::path candidate = base / name;
        if (isRegularFile(candidate)) return _cache[filename] = absolutePath(candidate);
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    // The C library's own calls, in one read where the size is known: in a browser each call
    // crosses into the page's file system, and a stream would cross once per small buffer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::vector<uint8_t> bytes(sized ? static_cast<size_t>(info.st_size) : 0);
    size_t used = 0;
    bool failed = false;
    for (;;) {
        // A file is read to the size it has; a pipe or the like in steps of kReadStep.
        if (used == bytes.size()) {
            if (sized) break;
            bytes.resize(used + kReadStep);
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        failed = got < 0;
        if (got <= 0) break;
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    if (failed) return {};
    bytes.resize(used); // a file that shrank while it was read
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

} // namespace eng
