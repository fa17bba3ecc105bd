/*
 * Queues requests from callers and fetches them one by one with blocking libcurl calls on a worker
 * thread. doSend appends under _mutex and wakes run, which takes the front request, releases the
 * lock, and hands fetch's response to deliver on the worker thread. The curl callbacks fill the
 * response while fetch is inside easyPerform. _mutex guards _queue; _stopping is atomic because
 * onProgress and run also read it without the lock.
 */
#include "engine/platform/http/CurlHttpClient.h"

#include "engine/platform/FirstFrameGate.h"
#include "engine/platform/http/CurlLibrary.h"

namespace eng {

namespace {

// Reaches the callbacks through curl's user pointers. It can live on fetch's stack because
// easyPerform returns only when the transfer is over.
struct Transfer {
    HttpResponse* response;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::vector<uint8_t>& body = transfer->response->body;
    // Checked before the insert, so the body never passes the limit: with 10 bytes of room a chunk
    // of 10 is kept and one of 11 ends the transfer.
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

// Curl calls this while data stalls too, and a non-zero result aborts the transfer, so a shutdown
// need not sit out the total time-out.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

} // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    {
        // Set under the lock, or the worker could test the old value and then sleep through the
        // notification.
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
    // Opening libcurl would hold up the first frame (it takes the loader's lock for a while).
    FirstFrameGate::wait();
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
        // An aborted transfer comes back as an error response, which is dropped here.
        if (_stopping) return;
        deliver(std::move(request), std::move(response));
    }
}

HttpResponse CurlHttpClient::fetch(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    std::string missing;
    const CurlLibrary* lib = curlLibrary(missing);
    if (!lib) {
        response.error = "no HTTP library (" + missing + ")";
        return response;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{&response, &_stopping};
    char errorText[CURL_ERROR_SIZE] = {};
    lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this curl may use signals for time-outs, which does not suit a process with several
    // threads.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_USERAGENT, "Picnic");
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    lib->easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = lib->easyPerform(curl);
    // CURLE_OK only means that an answer arrived: a 404 also succeeds, with status 404, and a
    // redirect is returned as it is, not followed.
    if (result == CURLE_OK) {
        response.succeeded = true;
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = transfer.tooLarge ? "the answer is larger than the limit"
                                           : (errorText[0] ? errorText : lib->easyStrerror(result));
        response.body.clear();
    }
    lib->easyCleanup(curl);
    return response;
}

} // namespace eng
