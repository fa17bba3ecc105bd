#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace {
bool g_trace = false;
bool g_log = true;
LogCapture* g_capture = nullptr;
// A stream whose reader has gone (a closed pipe, `picnic | head`) or that fails to take a line
// is written to no more: the game goes on without that part of its log.
bool g_stdoutGone = false;
bool g_stderrGone = false;

bool& gone(FILE* stream) {
    static bool otherGone = false; // any other stream is the caller's: tried every time
    if (stream == stdout) return g_stdoutGone;
    if (stream == stderr) return g_stderrGone;
    otherGone = false;
    return otherGone;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}
} // namespace

void writeLine(const std::string& line, FILE* stream) {
    if (bool& streamGone = gone(stream); !streamGone) {
        std::fwrite(line.data(), 1, line.size(), stream);
        std::fputc('\n', stream);
        if (std::fflush(stream) != 0 || std::ferror(stream)) streamGone = true;
    }
    if (g_capture) g_capture->_lines.push_back(line);
}

void log(const char* fmt, ...) {
    if (!g_log) return;
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    writeLine(line);
}

void trace(const char* fmt, ...) {
    if (!g_trace) return;
    va_list args;
    va_start(args, fmt);
    std::string line = "trace: " + format(fmt, args);
    va_end(args);
    writeLine(line);
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    writeLine(line, stderr);
}

void setTraceEnabled(bool enabled) { g_trace = enabled; }
void setLogEnabled(bool enabled) { g_log = enabled; }
bool isTraceEnabled() { return g_trace; }

LogCapture::LogCapture() : _previous(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _previous; }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace eng
