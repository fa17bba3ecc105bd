// Which language the game speaks: the languages it has catalogues for, the person's wishes
// (the desktop's locale variables, the browser's list) reduced to a language code, and the
// first wish it can meet. Pure functions of their inputs; the run applies the choice.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The language of the texts in the sources, spoken when no wish can be met.
inline constexpr const char* SOURCE_LANGUAGE = "en";

// The codes the build has catalogues for, in alphabetical order (the catalogue folder's
// LINGUAS list, compiled in).
const std::vector<std::string>& availableLanguages();
bool isAvailableLanguage(std::string_view code);
// "bg, cs, da, ..." for messages.
std::string availableLanguagesText();

// The language of a locale name or a browser's tag: "pt_BR.UTF-8@euro", "pt-BR" and "PT"
// give "pt"; "C" and "POSIX" give "" (no wish).
std::string languageOfLocale(std::string_view locale);

// The wishes the environment states, first the strongest: the LANGUAGE list (unless the
// locale is C, as gettext does), then the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getEnv);

// The first wish that is available, region dropped; SOURCE_LANGUAGE when none is.
std::string chooseLanguage(const std::vector<std::string>& wishes);

} // namespace eng
