/*
 * Finds a language's catalogue file, parses it and makes it the one that translate reads. The
 * language and its catalogue are replaced together through use, for loading and resetting alike,
 * so they stay in step.
 */
#include "engine/core/Translations.h"

#include <filesystem>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "engine/platform/Language.h"

namespace eng {

namespace fs = std::filesystem;

Translations* Translations::getInstance() {
    static Translations instance;
    return &instance;
}

Translations::Translations() : _language(SOURCE_LANGUAGE) {}

bool Translations::load(const std::string& language, const std::string& root, std::string& error) {
    // Resetting first means that every failure below leaves the source language in force, not the
    // language loaded before.
    reset();
    const fs::path relative = fs::path(language) / "LC_MESSAGES" / (std::string(DOMAIN) + ".mo");
    // A build tree and the web's files keep locale/ beside Resources; an install keeps
    // share/locale beside share/picnic.
    const fs::path candidates[] = {fs::path(root) / "locale" / relative, fs::path(root) / ".." / "locale" / relative};
    // The first candidate that exists decides the outcome: if it is too large, empty or malformed,
    // load fails without trying the second.
    for (const fs::path& file : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // Checked before reading, so an oversized file is never brought into memory.
        if (fs::file_size(file, ec) > MessageCatalog::MAX_BYTES) {
            error = file.string() + ": larger than a catalogue can be";
            return false;
        }
        const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(file.string());
        if (bytes.empty()) {
            error = file.string() + ": cannot be read";
            return false;
        }
        std::string why;
        auto catalog = MessageCatalog::parse(std::string(bytes.begin(), bytes.end()), why);
        if (!catalog) {
            error = file.string() + ": " + why;
            return false;
        }
        use(language, std::move(*catalog));
        return true;
    }
    error = "no catalogue " + candidates[0].string();
    return false;
}

void Translations::use(const std::string& language, MessageCatalog catalog) {
    _language = language;
    _catalog = std::move(catalog);
}

void Translations::reset() { use(SOURCE_LANGUAGE, MessageCatalog()); }

} // namespace eng
