// HTTP GET requests for the game. Each request carries a tag and a call-back; the answer reaches
// the call-back once, on the main thread, at the start of a frame (through the Director). A
// process-wide service like the audio engine: getInstance() answers with the installed back-end,
// or a fresh one from the platform's factory (libcurl on the desktop, fetch in the browser).
//
// The public operations are the same for every back-end: they refuse addresses that are not
// http or https, count requests in flight (what a scripted `settle` waits for) and write the
// "http" trace line when an answer is handed over.
// Owns: the installed back-end. Does not retry, cache or follow redirects.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HttpClient;

struct HttpResponse {
    std::string tag;
    bool succeeded = false; // the transfer completed, whatever its status
    long status = 0;
    std::string headers; // the whole header block as received
    std::vector<uint8_t> body;
    std::string error; // why it did not succeed
};

using HttpCallback = std::function<void(HttpClient* client, const HttpResponse* response)>;

struct HttpRequest {
    std::string url;
    std::string tag; // kept with the request on this side, never sent
    HttpCallback callback;
};

class HttpClient {
public:
    virtual ~HttpClient();

    static HttpClient* getInstance();
    // Installs `client` as the shared one (nullptr goes back to a fresh client from the factory).
    // Answers the old client had not handed over yet are dropped with it.
    static void setInstance(std::unique_ptr<HttpClient> client);
    // The platform's client, made on first use. Without a factory every request is answered at
    // once as failed: the build has no network.
    using Factory = std::function<std::unique_ptr<HttpClient>()>;
    static void setFactory(Factory factory);

    // Starts a GET. The call-back runs on the main thread when the answer is there; an address
    // that is not http or https is answered at once as failed, without touching the network.
    void send(HttpRequest request);
    // Requests sent whose answers have not reached the main thread's queue yet.
    int pendingCount() const { return _pending.load(); }

    // Bodies above this are cut off and the request fails: the game only fetches small pictures.
    static constexpr size_t kMaxBodyBytes = 8u << 20;
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTotalTimeoutSeconds = 30;

protected:
    virtual void doSend(HttpRequest request) = 0;
    // Back-ends hand every finished request here exactly once, from any thread.
    void deliver(HttpRequest request, HttpResponse response);

private:
    std::atomic<int> _pending{0};
};

} // namespace eng
