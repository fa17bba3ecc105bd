// The HTTP client of the real game: libcurl on one worker thread of its own, one transfer at a
// time in the order sent, with the connect and total time-outs and the body limit of HttpClient.
// The worker opens libcurl with the first request (CurlLibrary), once the window's first frame
// is up (FirstFrameGate); without the library every request is answered with an error.
// Owns: the worker thread and the queue of requests not yet started. Destroying it aborts the
// transfer in progress and drops the rest unanswered.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/HttpClient.h"

namespace eng {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;

protected:
    void doSend(HttpRequest request) override;

private:
    void run();
    HttpResponse fetch(const HttpRequest& request);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<HttpRequest> _queue;
    std::atomic<bool> _stopping{false};
    std::thread _worker; // started with the first request
};

} // namespace eng
