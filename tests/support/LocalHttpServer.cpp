/*
 * Serves one fixed reply over a loopback socket so that a real HTTP client can be tested without a
 * network. The constructor opens the socket and starts a thread, which accepts a connection, reads
 * the request head, stores its first line and sends the reply. The stored lines are shared with
 * the test under a mutex, and an atomic flag ends the loop. If the socket cannot be set up, no
 * thread starts and ok() gives false.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

LocalHttpServer::LocalHttpServer(std::string reply) : _reply(std::move(reply)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back which it was.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(_listener, 8) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(_listener);
        _listener = -1;
        return;
    }
    _port = ntohs(addr.sin_port);
    // Started last, since the thread uses the listening socket at once.
    _thread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Flag, join, close: the socket must stay open until the thread has stopped using it.
    _stopping = true;
    if (_thread.joinable()) _thread.join();
    if (_listener >= 0) ::close(_listener);
}

std::string LocalHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::vector<std::string> LocalHttpServer::requestLines() {
    // Returns a copy made under the lock, as the thread may be adding a line.
    std::lock_guard<std::mutex> lock(_mutex);
    return _requestLines;
}

// headers is empty or has each line ending in CRLF, because Content-Length follows directly. The
// length counts bytes: "hi" gives 2.
std::string LocalHttpServer::reply(int status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void LocalHttpServer::serve() {
    while (!_stopping) {
        pollfd waiting{_listener, POLLIN, 0};
        // The 20 ms timeout brings an idle loop back to the stop flag.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int conn = ::accept(_listener, nullptr, nullptr);
        if (conn < 0) continue;
        std::string request;
        char buffer[4096];
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers, or until the peer closes.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(conn, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _requestLines.push_back(request.substr(0, request.find("\r\n")));
        }
        size_t sent = 0;
        while (sent < _reply.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the test
            // program.
            const ssize_t n = ::send(conn, _reply.data() + sent, _reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(conn);
    }
}

} // namespace testsupport
