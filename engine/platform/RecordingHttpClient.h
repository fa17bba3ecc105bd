// An HTTP client that sends nothing: it keeps every request until a test answers it, and then
// hands the answer over as the real client would (on the main thread, at the next frame).
// Owns: the requests not answered yet and the addresses of all requests sent.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace eng {

class RecordingHttpClient final : public HttpClient {
public:
    const std::vector<HttpRequest>& waiting() const { return _waiting; }
    const std::vector<std::string>& sentUrls() const { return _sentUrls; }
    // Answers the oldest waiting request; false when none waits.
    bool answer(HttpResponse response);

protected:
    void doSend(HttpRequest request) override;

private:
    std::vector<HttpRequest> _waiting;
    std::vector<std::string> _sentUrls;
};

} // namespace eng
