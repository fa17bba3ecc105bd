#include "grownups/VQAdsHome.h"

#include <algorithm>

#include "app/AppLinks.h"
#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/UrlOpener.h"

eng::RefPtr<eng::Texture2D> VQAdsHome::_adTexture;
std::string VQAdsHome::_adId;
bool VQAdsHome::AD_READY = false;

namespace {

constexpr const char* kField = "VQAppId=";
constexpr const char* kMoreApps = "MOREAPPS";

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
    eng::Texture2D* texture = eng::createTextureFromPng(response->body, "the promoted app's picture", kMaxPictureSide);
    if (!texture) return;
    _adTexture.reset(texture);
    _adId = id;
    AD_READY = true;
}

eng::Texture2D* VQAdsHome::getReadyAdTexture() { return AD_READY ? _adTexture.get() : nullptr; }

void VQAdsHome::goToLink() {
    std::string url;
    if (AD_READY && _adId != kMoreApps) {
        url = (_adId == links::kSisterPublisherId ? links::kSisterStorePrefix : links::kStorePrefix) + _adId;
    } else {
        url = links::kDeveloperPage;
    }
    eng::UrlOpener::getInstance()->openUrl(url);
}
