// A settings file of any bytes: read it, change one setting, write it, read it again. Every
// other setting it held keeps its value, the changed one has its new value, and the file
// written reads without a line being lost.
#include "FuzzSupport.h"
#include "engine/platform/SettingsStore.h"

namespace {
// The keys the file seems to name: the text before each line's '='.
std::vector<std::string> candidateKeys(std::string_view input) {
    std::vector<std::string> keys{"VQSoundManager_MusicOff"};
    for (std::string line : fuzzsupport::lines(input)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.erase(0, 1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

// -1 for a key the store does not hold, else its value.
int valueOf(eng::SettingsStore& store, const std::string& key) {
    const bool ifFalse = store.getBoolForKey(key, false), ifTrue = store.getBoolForKey(key, true);
    if (ifFalse != ifTrue) return -1;
    return ifFalse ? 1 : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    const std::string_view input = fuzzsupport::text(data, size);
    const std::filesystem::path file = fuzzsupport::scratchDir() / "settings.txt";
    fuzzsupport::writeFile(file, input);
    const std::vector<std::string> keys = candidateKeys(input);

    eng::SettingsStore first(file.string());
    std::vector<int> before;
    for (const std::string& key : keys) before.push_back(valueOf(first, key));
    // The key changed is the first one the file names (or the music switch).
    const std::string& changed = keys.size() > 1 ? keys[1] : keys[0];
    const bool newValue = before[keys.size() > 1 ? 1 : 0] != 1;
    const bool written = first.setBoolForKey(changed, newValue);

    eng::SettingsStore second(file.string());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == changed) continue;
        // A file that was not written (not text, too large) keeps what it had.
        if (written) FUZZ_CHECK(valueOf(second, keys[i]) == before[i]);
    }
    const int after = valueOf(second, changed);
    if (written) FUZZ_CHECK(after == (newValue ? 1 : 0));
    std::filesystem::remove(file);
    return 0;
}
