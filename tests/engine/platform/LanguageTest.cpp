/*
 * Checks how the engine settles on a text language, from the fixed list of codes, through locale
 * names and environment variables, to the final choice and the --language option. Locales and tags
 * are cut down to a bare code, wishes are tried in order, and English stands in when none fits.
 * The command line is stricter than the wishes: it takes an exact code or refuses to start. The
 * environment is passed in as a lookup function, so the cases never touch the variables of the
 * test process.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"
#include "engine/platform/Language.h"

using namespace eng;

namespace {

TEST(LanguageTest, TheEusTwentyFourLanguagesAreAvailable) {
    const std::vector<std::string> eu = {"bg", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "ga", "hr",
                                         "hu", "it", "lt", "lv", "mt", "nl", "pl", "pt", "ro", "sk", "sl", "sv"};
    // Whole vectors are compared, so the alphabetical order counts as well as the contents. A new
    // language must keep that order here and in the list the option's error prints.
    EXPECT_EQ(availableLanguages(), eu);
    EXPECT_TRUE(isAvailableLanguage("ga"));
    EXPECT_FALSE(isAvailableLanguage("pt_BR")) << "a code, not a locale";
    EXPECT_FALSE(isAvailableLanguage(""));
}

TEST(LanguageTest, ALocaleOrTagGivesItsLanguage) {
    // The language is what stands before the first '_', '-', '.' or '@', in lower case, so "EL_gr"
    // gives "el". C and POSIX name no language and a path is no locale, so these give an empty
    // string rather than a guess.
    const std::map<std::string, std::string> cases = {{"pt_BR.UTF-8", "pt"}, {"pt-BR", "pt"}, {"de_DE@euro", "de"},
                                                      {"sv", "sv"},          {"EL_gr", "el"}, {"C", ""},
                                                      {"POSIX", ""},         {"C.UTF-8", ""}, {"", ""},
                                                      {"../../etc", ""},     {"en_GB", "en"}, {"ga_IE.utf8", "ga"}};
    for (const auto& [locale, language] : cases) EXPECT_EQ(languageOfLocale(locale), language) << locale;
}

TEST(LanguageTest, TheEnvironmentStatesWishesAsGettextReadsThem) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::vector<std::string> wishes;
    } cases[] = {
        {{{"LANG", "fi_FI.UTF-8"}}, {"fi"}},
        // LC_ALL beats LC_MESSAGES beats LANG; an empty one does not count.
        {{{"LC_ALL", "hu_HU"}, {"LC_MESSAGES", "cs_CZ"}, {"LANG", "fi_FI"}}, {"hu"}},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "cs_CZ"}, {"LANG", "fi_FI"}}, {"cs"}},
        // LANGUAGE's list comes first, but not under the C locale.
        {{{"LANGUAGE", "mt:it_IT:en"}, {"LANG", "de_DE.UTF-8"}}, {"mt", "it", "en", "de"}},
        {{{"LANGUAGE", "mt:it"}, {"LANG", "C"}}, {}},
        {{{"LANGUAGE", "mt"}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Answers as getenv does: null for an unset name, but an empty string for one set to
        // nothing. The LC_ALL case above needs that difference to be harmless.
        auto getEnv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(languagesFromEnvironment(getEnv), c.wishes) << testing::PrintToString(c.env);
    }
}

TEST(LanguageTest, TheFirstWishWeHaveWinsElseEnglish) {
    // "ja" is not available and is passed over, "pt-BR" counts through its language, and "es"
    // comes too late.
    EXPECT_EQ(chooseLanguage({"ja-JP", "pt-BR", "es"}), "pt");
    EXPECT_EQ(chooseLanguage({"nb-NO", "sv-SE"}), "sv");
    EXPECT_EQ(chooseLanguage({"zh", "ja"}), "en");
    EXPECT_EQ(chooseLanguage({}), "en");
}

TEST(LanguageTest, TheLanguageOptionTakesACodeAndRefusesOthersListingTheCodes) {
    std::vector<const char*> argv = {"picnic", "--language", "el"};
    int status = -1;
    auto options = parseCommandLine(static_cast<int>(argv.size()), argv.data(), status);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->language, "el");

    // "pt_BR" and "DE" would pass as locales, but the option wants the code as listed. An empty
    // value is refused too, not taken as no wish.
    for (const char* bad : {"xx", "pt_BR", "DE", ""}) {
        argv = {"picnic", "--language", bad};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseCommandLine(static_cast<int>(argv.size()), argv.data(), status)) << bad;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_NE(err.find("unknown language '" + std::string(bad) + "'"), std::string::npos) << err;
        EXPECT_NE(err.find("bg, cs, da, de, el, en, es, et, fi, fr, ga, hr, hu, it, lt, lv, mt, nl, pl, pt, ro, sk, "
                           "sl, sv"),
                  std::string::npos)
            << err;
    }
}

} // namespace
