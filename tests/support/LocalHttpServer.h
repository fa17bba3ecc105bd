// A tiny HTTP server on 127.0.0.1 for tests of the real client: answers every connection with
// the same canned reply and keeps the request lines it saw. One connection at a time, on a
// thread of its own; it closes each connection after the reply.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    // `reply` is sent as it stands: status line, headers, blank line and body.
    explicit LocalHttpServer(std::string reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool ok() const { return _listener >= 0; }
    // "http://127.0.0.1:<port>"
    std::string address() const;
    std::vector<std::string> requestLines();

    static std::string reply(int status, const std::string& headers, const std::string& body);

private:
    void serve();
    std::string _reply;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::vector<std::string> _requestLines;
    std::thread _thread;
};

} // namespace testsupport
