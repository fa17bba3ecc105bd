// The debug log: printf-style, one line per entry on standard output, and the platform trace
// ("trace: ..." lines, only with --trace). Tests capture lines with LogCapture.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setTraceEnabled(bool enabled);
bool isTraceEnabled();

// Collects every log and trace line written while it lives (lines still go to stdout).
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
    friend void writeLine(const std::string& line);
    std::vector<std::string> _lines;
    LogCapture* _previous;
};

void writeLine(const std::string& line);

} // namespace eng
