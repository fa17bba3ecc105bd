/*
 * Starts child processes in groups of their own and talks to them through pipes and Xlib. XSession
 * brings up Xvfb, learns its display number from a pipe, then starts openbox there and waits until
 * it has announced itself; a step that fails leaves its reason in _failure and ends the
 * constructor. XClient runs a program on that display while a reader thread splits its output into
 * lines, which the waiting and counting methods read under _mutex. The Xlib queries each open and
 * close a connection of their own.
 */
#include "support/XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {
namespace {

// Forks and runs argv with extra environment entries; stdout (and stderr) to `outFd` if set.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd,
            int keepFd = -1) {
    const pid_t pid = fork();
    // The parent leaves here, with the child's pid or with -1 when the fork failed; the rest runs
    // in the child.
    if (pid != 0) return pid;
    setpgid(0, 0); // its own group: stopping it stops what it started
    // putenv keeps the pointer rather than a copy, so the strings must live until execvp; the
    // child's copy of the vector does. An entry replaces an inherited variable of the same name.
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    if (outFd >= 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(outFd, STDERR_FILENO);
    } else {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    // Pipe ends inherited from other clients would keep those pipes open and hold back their
    // readers' end of file. outFd may go too, since stdout and stderr already duplicate it; keepFd
    // must survive under its own number.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached when execvp fails. _exit skips the exit handlers and the stdio buffers copied from
    // the test process; 127 is the shell's status for a command not found.
    _exit(127);
}

// Asks the whole group to end, gives its leader about a second (50 waits of 20 ms), then kills the
// group and reaps the leader. Setting pid to -1 makes a second call do nothing.
void stop(pid_t& pid) {
    // Neither 0 nor a failed fork's -1 may reach kill: kill(0, ...) would signal the test's own
    // group.
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(20000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

XSession::XSession(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        _failure = "no pipe";
        return;
    }
    // 640 by 480 gives "640x480x24". The depth of 24 goes with the fixed colour shifts in
    // screenshot().
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    _server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {}, -1,
                    fds[1]);
    // With the parent's write end closed, read() returns 0 if Xvfb dies early, and the loop below
    // ends at once instead of running out its 100 polls of 100 ms.
    close(fds[1]);
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (int waited = 0; waited < 100 && number.find('\n') == std::string::npos; ++waited) {
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        _failure = "Xvfb did not start";
        return;
    }
    // "99\n" becomes ":99". The newline matters: without it, a number that came in two reads could
    // be cut short.
    _display = ":" + number.substr(0, number.find('\n'));
    _windowManager = spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + _display}, -1);
    // The window manager is ready once it has announced itself on the root window.
    Display* dpy = XOpenDisplay(_display.c_str());
    if (!dpy) {
        _failure = "cannot connect to Xvfb on " + _display;
        return;
    }
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    bool ready = false;
    // Polls for up to about five seconds. A property that is not there yet still returns Success,
    // but with no data, so both are tested.
    for (int i = 0; i < 100 && !ready; ++i) {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            ready = items > 0;
            XFree(data);
        }
        if (!ready) usleep(50000);
    }
    XCloseDisplay(dpy);
    if (!ready) _failure = "openbox did not start on " + _display;
}

XSession::~XSession() {
    stop(_windowManager);
    stop(_server);
}

int XSession::run(const std::string& command, std::string* out) const {
    const std::string line = "DISPLAY=" + _display + " " + command;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // The output has been read to its end first; a command still writing could otherwise be cut
    // off by the closed pipe.
    const int status = pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> XSession::screenshot(int& width, int& height) const {
    std::vector<uint8_t> rgb;
    Display* dpy = XOpenDisplay(_display.c_str());
    if (!dpy) return rgb;
    const Window root = DefaultRootWindow(dpy);
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, root, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* image =
        XGetImage(dpy, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image) {
        rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long px = XGetPixel(image, x, y);
                // The shifts assume masks of ff0000, ff00 and ff: pixel 0x336699 gives the bytes
                // 0x33, 0x66, 0x99.
                rgb.push_back(static_cast<uint8_t>((px & image->red_mask) >> 16));
                rgb.push_back(static_cast<uint8_t>((px & image->green_mask) >> 8));
                rgb.push_back(static_cast<uint8_t>(px & image->blue_mask));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(dpy);
    return rgb;
}

bool XSession::windowOrigin(unsigned long window, int& x, int& y) const {
    Display* dpy = XOpenDisplay(_display.c_str());
    if (!dpy) return false;
    Window child;
    const bool ok = XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    XCloseDisplay(dpy);
    return ok;
}

unsigned long XSession::propertySize(unsigned long window, const char* name) const {
    Display* dpy = XOpenDisplay(_display.c_str());
    if (!dpy) return 0;
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units, so up to 4 MiB is read. The result counts items of the
    // property's own format (8, 16 or 32 bits), not bytes.
    if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, 1 << 20, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success)
        items = 0;
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return items;
}

XClient::XClient(const XSession& session, const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment) {
    int fds[2];
    // Without a pipe no process or thread starts, and the destructor finds nothing to stop, join
    // or close.
    if (pipe(fds) != 0) return;
    std::vector<std::string> env = environment;
    // Added last, so the session's display wins over a DISPLAY among the caller's entries.
    env.push_back("DISPLAY=" + session.display());
    _pid = spawn(argv, env, fds[1]);
    close(fds[1]);
    _out = fds[0];
    _reader = std::thread([this] {
        char buffer[4096];
        ssize_t n;
        // The read happens outside the lock, so a silent client does not block the other methods.
        // Text after the last newline waits in _partial: "ab\ncd" adds the line "ab" and keeps
        // "cd".
        while ((n = read(_out, buffer, sizeof buffer)) > 0) {
            std::lock_guard<std::mutex> lock(_mutex);
            _partial.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = _partial.find('\n')) != std::string::npos) {
                _lines.push_back(_partial.substr(0, end));
                _partial.erase(0, end + 1);
            }
        }
    });
}

XClient::~XClient() {
    // The order matters: stopping the process closes its end of the pipe, which ends the reader's
    // loop, and _out may be closed only after the reader has been joined. A client already reaped
    // by waitForExit() is not signalled again.
    if (_status < 0) stop(_pid);
    if (_reader.joinable()) _reader.join();
    if (_out >= 0) close(_out);
}

bool XClient::waitForLine(const std::string& text, std::chrono::milliseconds timeout, size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Looks at finished lines only. Passing a lineCount() taken before an action as `from`
        // keeps older lines from matching.
        if (count(text, from) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

size_t XClient::lineCount() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines.size();
}

size_t XClient::count(const std::string& text, size_t from) {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (size_t i = from; i < _lines.size(); ++i)
        if (_lines[i].find(text) != std::string::npos) ++n;
    return n;
}

std::string XClient::output() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string all;
    for (const std::string& line : _lines) all += line + "\n";
    return all + _partial;
}

int XClient::waitForExit(std::chrono::milliseconds timeout) {
    if (_status >= 0 || _pid <= 0) return _status;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int raw = 0;
        if (waitpid(_pid, &raw, WNOHANG) == _pid) {
            // A death by signal is reported as the shell does it: signal 11 gives 139. The status
            // is kept for later calls, and _pid is dropped because a reaped pid may be reused.
            _status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            _pid = -1;
            return _status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

double XClient::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(_pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name in parentheses: utime and stime are the 14th and 15th.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips ") " so that the first field read is number 3, the state. 250 ticks at 100 per second
    // make 2.5 seconds.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace testsupport
