/*
 * Turns locale names into bare language codes and matches them against the compiled-in list.
 * languagesFromEnvironment gathers the wishes in order of strength, and chooseLanguage takes the
 * first one the list contains. Both pass names through languageOfLocale, whose empty result means
 * no wish.
 */
#include "engine/platform/Language.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#ifndef PICNIC_LANGUAGES
#error "PICNIC_LANGUAGES names the languages of the catalogues (engine/CMakeLists.txt reads po/LINGUAS)"
#endif

namespace eng {

const std::vector<std::string>& availableLanguages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> out;
        std::string_view rest = PICNIC_LANGUAGES;
        while (!rest.empty()) {
            // Without a further space `end` is the whole rest, so the last code is taken too. From
            // "bg cs" come "bg", then "cs"; doubled spaces give end = 0 and add nothing.
            const size_t end = std::min(rest.find(' '), rest.size());
            if (end > 0) out.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return languages;
}

// An exact, case-sensitive match, so reduce a locale name with languageOfLocale first. The empty
// code is never found, as the list holds no empty entries.
bool isAvailableLanguage(std::string_view code) {
    const auto& all = availableLanguages();
    return std::find(all.begin(), all.end(), code) != all.end();
}

std::string availableLanguagesText() {
    std::string text;
    for (const std::string& code : availableLanguages()) text += (text.empty() ? "" : ", ") + code;
    return text;
}

std::string languageOfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can be.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    // Only letters make a language code; anything else is no wish at all.
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return {};
    return code;
}

std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(name);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    std::vector<std::string> wishes;
    const std::string localeLanguage = languageOfLocale(locale);
    const char* list = getEnv("LANGUAGE");
    // With LANG "pt_BR.UTF-8" and LANGUAGE "de:C:fr" the wishes are de, fr, pt. If no locale
    // variable is set, the list is ignored just as for C.
    if (list && !localeLanguage.empty()) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string code = languageOfLocale(rest.substr(0, colon));
            if (!code.empty()) wishes.push_back(code);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    if (!localeLanguage.empty()) wishes.push_back(localeLanguage);
    return wishes;
}

std::string chooseLanguage(const std::vector<std::string>& wishes) {
    for (const std::string& wish : wishes) {
        const std::string code = languageOfLocale(wish);
        if (isAvailableLanguage(code)) return code;
    }
    return SOURCE_LANGUAGE;
}

} // namespace eng
