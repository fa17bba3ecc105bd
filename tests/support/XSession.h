// A real X server for tests: Xvfb on a display number it picks itself (-displayfd, so tests
// running at the same time never collide), with openbox as window manager, and a child
// process of the test (the game) whose standard output is collected line by line. Owns both
// servers and the child; everything is stopped when it goes.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class XSession {
public:
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the server and the window manager run; otherwise why not.
    const std::string& failure() const { return _failure; }
    const std::string& display() const { return _display; }

    // A shell command with DISPLAY set to this server; its exit status, standard output in out.
    int run(const std::string& command, std::string* out = nullptr) const;
    // The screen as RGB rows, top first; empty when it cannot be read.
    std::vector<uint8_t> screenshot(int& width, int& height) const;
    // Where a window's top-left corner lies on the screen.
    bool windowOrigin(unsigned long window, int& x, int& y) const;
    // How many items the window's property `name` holds (0 when it has none).
    unsigned long propertySize(unsigned long window, const char* name) const;

private:
    std::string _failure, _display;
    pid_t _server = -1, _windowManager = -1;
};

// A program started under an X session, its standard output read by a thread of its own.
class XClient {
public:
    // argv[0] is the program's path; environment entries "NAME=value" are added to ours.
    XClient(const XSession& session, const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    pid_t pid() const { return _pid; }
    // Waits until a line of the output contains `text`; how many lines there were before it.
    bool waitForLine(const std::string& text, std::chrono::milliseconds timeout, size_t from = 0);
    size_t lineCount();
    size_t count(const std::string& text, size_t from = 0);
    std::string output();
    // The exit status once it has ended within `timeout`; -1 while it still runs.
    int waitForExit(std::chrono::milliseconds timeout);
    // CPU seconds (user + system) the process has used so far.
    double cpuSeconds() const;

private:
    pid_t _pid = -1;
    int _out = -1;
    int _status = -1;
    std::thread _reader;
    std::mutex _mutex;
    std::vector<std::string> _lines;
    std::string _partial;
};

} // namespace testsupport
