#include "engine/platform/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/WebAddress.h"

namespace eng {

namespace {

std::unique_ptr<HttpClient>& installedClient() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

HttpClient::Factory& clientFactory() {
    static HttpClient::Factory f;
    return f;
}

// The client of a build without a network: every answer is a failure, at once.
class OfflineHttpClient final : public HttpClient {
protected:
    void doSend(HttpRequest request) override {
        HttpResponse response;
        response.tag = request.tag;
        response.error = "this build has no HTTP client";
        deliver(std::move(request), std::move(response));
    }
};

// `settle` waits for whichever client is installed.
void probeOnce() {
    static const bool probed = [] {
        addPendingWorkProbe([] { return installedClient() && installedClient()->pendingCount() > 0; });
        return true;
    }();
    (void)probed;
}

} // namespace

HttpClient::~HttpClient() = default;

HttpClient* HttpClient::getInstance() {
    probeOnce();
    auto& client = installedClient();
    if (!client) client = clientFactory() ? clientFactory()() : nullptr;
    if (!client) client = std::make_unique<OfflineHttpClient>();
    return client.get();
}

void HttpClient::setFactory(Factory f) { clientFactory() = std::move(f); }

void HttpClient::setInstance(std::unique_ptr<HttpClient> client) {
    probeOnce();
    installedClient() = std::move(client);
}

void HttpClient::send(HttpRequest request) {
    ++_pending;
    if (!isWebAddress(request.url)) {
        warn("http: %s is not an http or https address", request.url.c_str());
        HttpResponse response;
        response.tag = request.tag;
        response.error = "not an http or https address";
        deliver(std::move(request), std::move(response));
        return;
    }
    doSend(std::move(request));
}

void HttpClient::deliver(HttpRequest request, HttpResponse response) {
    // The answer goes to whichever client is installed when it runs, so a replaced client
    // never leaves a dangling pointer in a queued call-back.
    Director::getInstance()->performInMainThread(
        [callback = std::move(request.callback), response = std::move(response)] {
            trace("http %ld %zu", response.status, response.body.size());
            if (callback) callback(installedClient().get(), &response);
        });
    --_pending;
}

} // namespace eng
