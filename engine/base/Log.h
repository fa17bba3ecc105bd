// The debug log: printf-style, one line per entry on standard output (silenced by --quiet);
// the platform trace ("trace: ..." lines, only with --trace); and warnings and errors, one
// line each on standard error, never silenced. A stream that fails to take a line (its reader
// has gone) is left alone from then on; nothing else changes. Tests capture every kind with
// LogCapture.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setTraceEnabled(bool enabled);
bool isTraceEnabled();
void setLogEnabled(bool enabled);

// Collects every log, trace and warning line written while it lives (lines still go out).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view text) const;
    void clear() { _lines.clear(); }

private:
    friend void writeLine(const std::string& line, FILE* stream);
    std::vector<std::string> _lines;
    LogCapture* _previous;
};

void writeLine(const std::string& line, FILE* stream = stdout);

} // namespace eng
