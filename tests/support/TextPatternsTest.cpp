/*
 * Checks firstMatch() and everyMatch() against small texts with known answers: the groups of a
 * match, how a repeated search moves on, and the exception for a malformed pattern.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TextPatterns.h"

namespace {

using testsupport::everyMatch;
using testsupport::firstMatch;
using testsupport::Match;

TEST(TextPatternsTest, TheFirstMatchHoldsTheWholeMatchThenEachGroup) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<Match> expected;
    };
    // A group that took no part gives "", so "ac" yields {"ac", ""}. "grid=5" has no match because
    // the "id" must follow a space or the text's start.
    const Case cases[] = {
        {"games: 3 started 2 ended", "([0-9]+) started ([0-9]+) ended", Match{"3 started 2 ended", "3", "2"}},
        {"x=1 id=42", "(^| )id=(-?[0-9]+)", Match{" id=42", " ", "42"}},
        {"id=-7 x=1", "(^| )id=(-?[0-9]+)", Match{"id=-7", "", "-7"}},
        {"grid=5", "(^| )id=(-?[0-9]+)", std::nullopt},
        {"a(b)?c", "a(x)?c", std::nullopt},
        {"ac", "a(x)?c", Match{"ac", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(firstMatch(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
}

TEST(TextPatternsTest, EveryMatchGoesLeftToRightWithoutOverlapsAndPastEmptyMatches) {
    EXPECT_EQ(everyMatch("{{1,-2.5},{30,4}}", "-?[0-9]+(\\.[0-9]+)?"),
              (std::vector<Match>{{"1", ""}, {"-2.5", ".5"}, {"30", ""}, {"4", ""}}));
    EXPECT_EQ(everyMatch("aaaa", "aa"), (std::vector<Match>{{"aa"}, {"aa"}}));
    // Only the text's own start is a line's start.
    EXPECT_EQ(everyMatch("abab", "^ab"), (std::vector<Match>{{"ab"}}));
    // Empty matches are found at 0, at 1 and at the text's end, 2, hence three.
    EXPECT_EQ(everyMatch("ab", "x*"), (std::vector<Match>{{""}, {""}, {""}}));
    EXPECT_TRUE(everyMatch("", "[0-9]+").empty());
}

TEST(TextPatternsTest, APatternThatDoesNotCompileThrows) {
    EXPECT_THROW(firstMatch("text", "(unclosed"), std::invalid_argument);
    EXPECT_THROW(everyMatch("text", "[z-a]"), std::invalid_argument);
}

} // namespace
