/*
 * Sends requests through emscripten_fetch and turns its callbacks into responses. doSend collects
 * requests until the gate opens, then start gives each one a heap InFlight and records the fetch
 * in _inFlight. onSuccess and onError both end in finish, which takes the fetch out of the set,
 * frees the InFlight and, unless the client is closing, delivers the response. onProgress forces
 * the error path by closing an oversized fetch.
 */
#include "engine/platform/http/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "engine/platform/FirstFrameGate.h"

namespace eng {

struct FetchHttpClient::InFlight {
    FetchHttpClient* client;
    HttpRequest request;
    bool tooLarge = false;
};

FetchHttpClient::~FetchHttpClient() {
    _closing = true;
    // Closing a request in flight runs its error handler, which forgets it unanswered.
    while (!_inFlight.empty()) emscripten_fetch_close(*_inFlight.begin());
}

void FetchHttpClient::doSend(HttpRequest request) {
    // The launch's requests (the cross-promotion picture) wait until the first frame is up.
    _waiting.push_back(std::move(request));
    // The first waiting request registers the call-back; later ones join its batch.
    if (_waiting.size() > 1) return;
    // The weak pointer expires with the client, so a gate that opens after that does nothing.
    FirstFrameGate::whenOpen([self = std::weak_ptr<FetchHttpClient*>(_self)] {
        const auto client = self.lock();
        if (!client) return;
        std::vector<HttpRequest> waiting;
        // Emptied before the loop: a refused request is delivered from inside start, and a send
        // made in answer must not grow the vector being walked.
        waiting.swap((*client)->_waiting);
        for (HttpRequest& request : waiting) (*client)->start(std::move(request));
    });
}

void FetchHttpClient::start(HttpRequest request) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(kTotalTimeoutSeconds * 1000);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    // Copied because the request is moved into the InFlight before emscripten_fetch reads the
    // address.
    const std::string url = request.url;
    auto* flight = new InFlight{this, std::move(request)};
    attr.userData = flight;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        HttpResponse response;
        response.tag = flight->request.tag;
        response.error = "the browser refused the request";
        deliver(std::move(flight->request), std::move(response));
        delete flight;
        return;
    }
    _inFlight.insert(fetch);
}

void FetchHttpClient::onSuccess(emscripten_fetch_t* fetch) {
    static_cast<InFlight*>(fetch->userData)->client->finish(fetch, true);
}

void FetchHttpClient::onError(emscripten_fetch_t* fetch) {
    static_cast<InFlight*>(fetch->userData)->client->finish(fetch, false);
}

void FetchHttpClient::onProgress(emscripten_fetch_t* fetch) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    // totalBytes is the announced length, 0 when unknown, so an oversized answer can be stopped
    // early; otherwise the bytes received so far decide.
    if (fetch->totalBytes <= kMaxBodyBytes && fetch->dataOffset + fetch->numBytes <= kMaxBodyBytes) return;
    flight->tooLarge = true;
    emscripten_fetch_close(fetch); // runs onError, which answers and forgets the request
}

void FetchHttpClient::finish(emscripten_fetch_t* fetch, bool transferred) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    // This erase is also what ends the destructor's loop.
    const bool wasInFlight = _inFlight.erase(fetch) > 0;
    if (_closing || !wasInFlight) {
        delete flight;
        if (wasInFlight && !_closing) emscripten_fetch_close(fetch);
        return;
    }
    HttpResponse response;
    response.tag = flight->request.tag;
    // The browser answers a request it could not make (no network, refused by CORS) with
    // status 0; that is no answer at all.
    if (transferred && fetch->status != 0 && !flight->tooLarge && fetch->numBytes <= kMaxBodyBytes) {
        response.succeeded = true;
        response.status = fetch->status;
        const size_t length = emscripten_fetch_get_response_headers_length(fetch);
        if (length > 0 && length <= kMaxBodyBytes) {
            // One byte more for the terminator the call writes: 5 characters need a buffer of 6,
            // and the resize drops the extra one again.
            std::string headers(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
            headers.resize(std::strlen(headers.c_str()));
            response.headers = std::move(headers);
        }
        // Copied, since closing the fetch frees its data.
        response.body.assign(fetch->data, fetch->data + fetch->numBytes);
    } else {
        // The size is tested first so that an abort made by onProgress reports its own cause. A
        // 404 arrives through onError, so unlike in CurlHttpClient it counts as a failure.
        response.error = flight->tooLarge     ? "the answer is larger than the limit"
                         : fetch->status == 0 ? "no answer (network, time-out or cross-origin refusal)"
                                              : std::string("failed: ") + fetch->statusText;
    }
    HttpRequest request = std::move(flight->request);
    delete flight;
    // Inside emscripten_fetch_close (an abort) the fetch is freed by the caller.
    if (transferred || fetch->readyState == 4) emscripten_fetch_close(fetch);
    // Comes last, so that no member is touched after the receiver's code has run.
    deliver(std::move(request), std::move(response));
}

} // namespace eng
