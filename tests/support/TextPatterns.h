// Finds POSIX extended regular expressions in text: what the tests read out of logs, fonts and
// property lists. The C library's matcher, because <regex> costs every file that includes it
// seconds of compiling under the sanitizers. A pattern that does not compile throws
// std::invalid_argument (a fault of the test, not of what it reads).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The texts of one match: [0] the whole match, then each group ("" for a group that matched
// nothing).
using Match = std::vector<std::string>;

// The first match of `pattern` in `text`, or nothing.
std::optional<Match> firstMatch(const std::string& text, const std::string& pattern);

// Every match of `pattern` in `text`, left to right, none overlapping.
std::vector<Match> everyMatch(const std::string& text, const std::string& pattern);

} // namespace testsupport
