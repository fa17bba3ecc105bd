// The cross-promotion server's answer, headers and body of any bytes (cut at the first NUL):
// the id and the picture are taken together or not at all, and the link opened afterwards is
// the developer page or a store page of a plain app id, never anything the answer made up.
#include <algorithm>
#include <cctype>
#include <memory>

#include "FuzzSupport.h"
#include "app/AppLinks.h"
#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "grownups/VQAdsHome.h"
#include "support/TestPeer.h"

namespace {
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isPlainAppId(const std::string& id) {
    return !id.empty() && id.size() <= 200 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

void forgetAd() {
    if (TestPeer::adDecoding().valid()) TestPeer::adDecoding().wait();
    TestPeer::adDecoding() = {};
    TestPeer::adDecodingId().clear();
    TestPeer::adTexture().reset();
    TestPeer::adId().clear();
    TestPeer::adReady() = false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    auto owned = std::make_unique<eng::RecordingUrlOpener>(); // a fresh record each time
    eng::RecordingUrlOpener* opener = owned.get();
    eng::UrlOpener::setInstance(std::move(owned));
    const std::string_view input = fuzzsupport::text(data, size);
    const size_t cut = input.find('\0');
    eng::HttpResponse response;
    response.succeeded = true;
    response.status = 200;
    response.headers = std::string(input.substr(0, cut));
    if (cut != std::string_view::npos) response.body.assign(data + cut + 1, data + size);

    VQAdsHome::onAdDownLoaded(nullptr, &response);
    if (TestPeer::adDecoding().valid()) TestPeer::adDecoding().wait();
    eng::Texture2D* picture = VQAdsHome::getReadyAdTexture();
    FUZZ_CHECK((picture != nullptr) == TestPeer::adReady());
    if (picture) FUZZ_CHECK(TestPeer::adId() == VQAdsHome::readAppId(response.headers));

    VQAdsHome::goToLink();
    FUZZ_CHECK(!opener->opened().empty());
    const std::string& url = opener->opened().back();
    if (url != links::kDeveloperPage) {
        FUZZ_CHECK(picture != nullptr);
        const std::string prefix =
            startsWith(url, links::kSisterStorePrefix) ? links::kSisterStorePrefix : links::kStorePrefix;
        FUZZ_CHECK(startsWith(url, prefix));
        FUZZ_CHECK(isPlainAppId(url.substr(prefix.size())));
    }
    forgetAd();
    eng::AutoreleasePool::current().drain();
    return 0;
}
