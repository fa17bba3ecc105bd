#include "engine/platform/http/CurlHttpClient.h"

#include <curl/curl.h>

namespace eng {

namespace {

struct Transfer {
    HttpResponse* response;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::vector<uint8_t>& body = transfer->response->body;
    if (body.size() + bytes > HttpClient::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->response->headers.size() + bytes > HttpClient::kMaxBodyBytes) return 0;
    transfer->response->headers.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

} // namespace

CurlHttpClient::CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void CurlHttpClient::doSend(HttpRequest request) {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(request));
    if (!_worker.joinable()) _worker = std::thread([this] { run(); });
    _wake.notify_one();
}

void CurlHttpClient::run() {
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            request = std::move(_queue.front());
            _queue.pop_front();
        }
        HttpResponse response = fetch(request);
        if (_stopping) return;
        deliver(std::move(request), std::move(response));
    }
}

HttpResponse CurlHttpClient::fetch(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{&response, &_stopping};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Picnic");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) {
        response.succeeded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = transfer.tooLarge ? "the answer is larger than the limit"
                                           : (errorText[0] ? errorText : curl_easy_strerror(result));
        response.body.clear();
    }
    curl_easy_cleanup(curl);
    return response;
}

} // namespace eng
