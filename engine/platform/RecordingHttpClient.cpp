/*
 * Queues requests in the order sent and pairs each answer with the oldest.
 */
#include "engine/platform/RecordingHttpClient.h"

namespace eng {

void RecordingHttpClient::doSend(HttpRequest request) {
    _sentUrls.push_back(request.url);
    _waiting.push_back(std::move(request));
}

bool RecordingHttpClient::answer(HttpResponse response) {
    if (_waiting.empty()) return false;
    HttpRequest request = std::move(_waiting.front());
    _waiting.erase(_waiting.begin());
    // The tag ties the answer to its request, and is copied before the request is moved away.
    response.tag = request.tag;
    deliver(std::move(request), std::move(response));
    return true;
}

} // namespace eng
