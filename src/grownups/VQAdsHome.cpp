#include "grownups/VQAdsHome.h"

#include <algorithm>
#include <chrono>

#include "app/AppLinks.h"
#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/FirstFrameGate.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/UrlOpener.h"

eng::RefPtr<eng::Texture2D> VQAdsHome::_adTexture;
std::string VQAdsHome::_adId;
bool VQAdsHome::AD_READY = false;
std::future<VQAdsHome::DecodedAd> VQAdsHome::_decoding;
std::string VQAdsHome::_decodingId;

namespace {

constexpr const char* kField = "VQAppId=";
constexpr const char* kMoreApps = "MOREAPPS";
constexpr const char* kPictureName = "the promoted app's picture";

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// No worker threads: the picture decodes when the button first asks for it.
constexpr std::launch kDecodeLaunch = std::launch::deferred;
#else
constexpr std::launch kDecodeLaunch = std::launch::async;
#endif

// The id is appended to a store address, so only what an app id can hold is taken.
bool isPlainAppId(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

} // namespace

void VQAdsHome::downloadAd() {
    eng::HttpRequest request;
    request.url = links::adRequestUrl();
    request.tag = "img.png";
    request.callback = &VQAdsHome::onAdDownLoaded;
    eng::HttpClient::getInstance()->send(std::move(request));
}

std::string VQAdsHome::readAppId(const std::string& headers) {
    const size_t start = headers.find(kField);
    if (start == std::string::npos) return {};
    const size_t from = start + std::char_traits<char>::length(kField);
    // A header's value ends with its line; the next header is never part of the id.
    const size_t end = headers.find_first_of(";\r\n", from);
    return headers.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

void VQAdsHome::onAdDownLoaded(eng::HttpClient*, const eng::HttpResponse* response) {
    if (!response || !response->succeeded || response->status != 200) return;
    // The picture and the id are taken together or not at all, so the button never shows one
    // app and opens another.
    const std::string id = readAppId(response->headers);
    if (!isPlainAppId(id)) {
        eng::warn("ads: the answer has no usable VQAppId; keeping the placeholder");
        return;
    }
    // The header now, so a picture refused by its size is refused at once; the pixels on a
    // worker. A second answer while one decodes is not taken.
    int width = 0, height = 0;
    std::string error;
    if (!eng::readPngSize(response->body.data(), response->body.size(), width, height, error, kMaxPictureSide)) {
        eng::warnUndecodable(kPictureName, error);
        return;
    }
    if (_decoding.valid()) return;
    static const int probe = eng::addPendingWorkProbe(&VQAdsHome::isDecoding);
    (void)probe;
    _decodingId = id;
    _decoding = std::async(kDecodeLaunch, [bytes = response->body] {
        if (kDecodeLaunch == std::launch::async) eng::FirstFrameGate::wait(); // the first frame comes first
        DecodedAd out;
        if (!eng::decodeUntrustedPng(bytes.data(), bytes.size(), out.image, out.error, kMaxPictureSide,
                                     kMaxPictureDecodeSeconds) &&
            out.error.empty())
            out.error = "broken image data";
        return out;
    });
}

bool VQAdsHome::isDecoding() {
    return _decoding.valid() && _decoding.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
}

eng::Texture2D* VQAdsHome::getReadyAdTexture() {
    if (_decoding.valid() && !isDecoding()) {
        DecodedAd decoded = _decoding.get();
        if (!decoded.error.empty()) {
            eng::warnUndecodable(kPictureName, decoded.error);
        } else if (eng::Texture2D* texture = eng::Texture2D::createWithRGBA(
                       std::move(decoded.image.rgba), decoded.image.width, decoded.image.height)) {
            texture->debugName = kPictureName;
            _adTexture.reset(texture);
            _adId = _decodingId;
            AD_READY = true;
        }
        _decodingId.clear();
    }
    return AD_READY ? _adTexture.get() : nullptr;
}

void VQAdsHome::goToLink() {
    getReadyAdTexture(); // a picture decoded by now counts
    std::string url;
    if (AD_READY && _adId != kMoreApps) {
        url = (_adId == links::kSisterPublisherId ? links::kSisterStorePrefix : links::kStorePrefix) + _adId;
    } else {
        url = links::kDeveloperPage;
    }
    eng::UrlOpener::getInstance()->openUrl(url);
}
