// The persistent settings of the game: booleans by key, kept in a small text file of
// "key=true|false" lines. Every change is written at once and atomically (a temporary file beside
// the real one is written, synced and renamed over it), so a crash during a write leaves the
// previous values.
//
// A missing file reads as the defaults. Lines that are not settings are reported once and
// written back as they were, so a hand-edited line never costs the others. A file that cannot be
// read (not a regular file, not text, too large) is reported once, read as the defaults and left
// alone until the next change is written; a path that is not a regular file is never replaced.
// A link is followed: the file it leads to is replaced, in that file's folder, and the link
// stays. A link that leads nowhere or round in a loop gets one line, and stays as it is. The
// temporary files that writes cut short (the game killed during one) left beside the file are
// removed when the file is first read.
// When the file cannot be written (full disk, file-size limit) the failure is reported once, the
// old file stays whole and the values are kept in memory, so the game goes on with them.
// Owns: the values and the path of its file. Does not watch the file for changes by others.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class SettingsStore {
public:
    // The store of the running game. Its file is defaultFilePath() unless setFilePath() chose
    // another before or after (the command line's --settings).
    static SettingsStore* getInstance();
    // "$XDG_CONFIG_HOME/picnic/settings.txt", else "$HOME/.config/picnic/settings.txt", else
    // "picnic-settings.txt" in the working folder.
    static std::string defaultFilePath();

    explicit SettingsStore(std::string filePath);

    // Switches to another file; its values are read on first use.
    void setFilePath(std::string filePath);
    const std::string& getFilePath() const { return _filePath; }

    // Runs after every successful write of any store's file: a platform whose files live in
    // memory until synced (the browser's IndexedDB) syncs them there.
    static void setAfterWrite(std::function<void()> hook);

    bool getBoolForKey(const std::string& key, bool defaultValue);
    // Stores the value and writes the file; false when the file could not be written (the value
    // is still kept for this run). Keys are non-empty printable text without '=', '#' or spaces.
    bool setBoolForKey(const std::string& key, bool value);
    // Several values in one write, so they are kept all together or not at all; false without
    // a change when a key is bad.
    bool setBoolsForKeys(const std::vector<std::pair<std::string, bool>>& values);

private:
    void loadIfNeeded();
    bool write();

public:
    // One line of the file, in order; `key` is empty for a line that is not a setting (blank,
    // comment, or not understood), which is written back exactly as it was read.
    struct Line {
        std::string text;
        std::string key;
    };

private:
    std::string _filePath;
    std::vector<Line> _lines;
    std::map<std::string, bool> _values;
    bool _loaded = false;
    bool _writeFailureReported = false;
};

} // namespace eng
