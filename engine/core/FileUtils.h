// Finds asset files: every search path is tried with each of the ordered sub-folders under
// it first, then the search path itself. Reads whole files. Owns no files.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void addSearchPath(const std::string& path, bool front = false);
    // The sub-folders tried under every search path, in order, before the path itself.
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return _resolutions; }
    // The engine's own default search path: the folder that holds "Resources".
    const std::string& getDefaultResourceRoot() const { return _defaultRoot; }
    void setDefaultResourceRoot(const std::string& root);

    // The absolute path, or "" when the file is nowhere. Absolute names are returned as they
    // are when they exist. Relative search paths start from the default resource root (or
    // the working folder when there is none).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Empty when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    void purgeCachedEntries() { _cache.clear(); }

private:
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions;
    std::string _defaultRoot;
    mutable std::map<std::string, std::string> _cache;
};

} // namespace eng
