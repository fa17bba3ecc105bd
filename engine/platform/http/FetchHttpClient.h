// The HTTP client of the browser build: emscripten_fetch (the browser's own XMLHttpRequest),
// asynchronous on the main thread, several requests at once, with HttpClient's total time-out
// and body limit (a body that grows past the limit is aborted as it arrives). The browser has
// no connect time-out of its own: the total one covers it. Response headers are what the
// browser shows scripts: never Set-Cookie, and of another origin only what its CORS answer
// exposes. A request made before the first frame goes out after it (FirstFrameGate). Owns the
// requests in flight and those waiting for the first frame; destroying it drops them unanswered.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/platform/HttpClient.h"

struct emscripten_fetch_t;

namespace eng {

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() = default;
    ~FetchHttpClient() override;

protected:
    void doSend(HttpRequest request) override;

private:
    struct InFlight;
    static void onSuccess(emscripten_fetch_t* fetch);
    static void onError(emscripten_fetch_t* fetch);
    static void onProgress(emscripten_fetch_t* fetch);
    void finish(emscripten_fetch_t* fetch, bool succeeded);
    void start(HttpRequest request);

    std::set<emscripten_fetch_t*> _inFlight;
    std::vector<HttpRequest> _waiting; // for the first frame
    // Tells the gate's call-back whether this client is still there.
    std::shared_ptr<FetchHttpClient*> _self = std::make_shared<FetchHttpClient*>(this);
    bool _closing = false;
};

} // namespace eng
