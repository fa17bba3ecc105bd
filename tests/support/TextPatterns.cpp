#include "support/TextPatterns.h"

#include <regex.h>

#include <stdexcept>

namespace testsupport {
namespace {

// One compiled pattern, freed with its owner.
class CompiledPattern {
public:
    explicit CompiledPattern(const std::string& pattern) {
        const int error = regcomp(&_compiled, pattern.c_str(), REG_EXTENDED);
        if (error != 0) {
            char message[256];
            regerror(error, &_compiled, message, sizeof message);
            throw std::invalid_argument("pattern '" + pattern + "': " + message);
        }
    }
    ~CompiledPattern() { regfree(&_compiled); }
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    // The match at or after `from` (whose start is a line's start only when it is the text's),
    // and where it ends; nothing when there is none.
    std::optional<Match> find(const std::string& text, size_t from, size_t& end) const {
        const size_t groups = _compiled.re_nsub + 1;
        std::vector<regmatch_t> spans(groups);
        const int flags = from == 0 ? 0 : REG_NOTBOL;
        if (regexec(&_compiled, text.c_str() + from, groups, spans.data(), flags) != 0) return std::nullopt;
        Match match;
        for (const regmatch_t& span : spans)
            match.push_back(span.rm_so < 0 ? std::string() : text.substr(from + span.rm_so, span.rm_eo - span.rm_so));
        end = from + spans[0].rm_eo;
        // An empty match moves on by one character, so the next search makes progress.
        if (spans[0].rm_eo == spans[0].rm_so) ++end;
        return match;
    }

private:
    regex_t _compiled{};
};

} // namespace

std::optional<Match> firstMatch(const std::string& text, const std::string& pattern) {
    size_t end = 0;
    return CompiledPattern(pattern).find(text, 0, end);
}

std::vector<Match> everyMatch(const std::string& text, const std::string& pattern) {
    const CompiledPattern compiled(pattern);
    std::vector<Match> matches;
    size_t from = 0;
    while (from <= text.size()) {
        std::optional<Match> match = compiled.find(text, from, from);
        if (!match) break;
        matches.push_back(std::move(*match));
    }
    return matches;
}

} // namespace testsupport
