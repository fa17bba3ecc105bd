// The cross-promotion of another app of the maker: fetches, once per process, the promoted app's
// picture and id from the ad server, and opens its store page (or the maker's developer page
// when nothing usable was fetched). The picture decodes on a worker thread, bounded in size and
// time, so no answer of any server stalls a frame. Class-level state only; there are no instances.
// Owns: the fetched texture (one reference, kept to the end of the process) and the decode in
// progress. Does not draw: VQNewAppInfo shows the picture.
#pragma once

#include <future>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/ImageDecoder.h"

namespace eng {
class HttpClient;
class Texture2D;
struct HttpResponse;
} // namespace eng

class VQAdsHome {
public:
    VQAdsHome() = delete;

    // A fetched picture wider or taller than this is refused unread: the button only needs a
    // small one, and an 8192-pixel square would take a gigabyte on its way to the screen.
    static constexpr int kMaxPictureSide = 2048;
    // A picture whose decoding takes longer is refused: a fair one takes a fraction of this.
    static constexpr double kMaxPictureDecodeSeconds = 2.0;

    static void downloadAd();
    static void onAdDownLoaded(eng::HttpClient* client, const eng::HttpResponse* response);
    static void goToLink();

    // The id from the header text: from "VQAppId=" to the first ";" after it, or to the end of
    // that header line. Empty when the field is missing.
    static std::string readAppId(const std::string& headers);

    // The picture to show on the more-apps button: the fetched one once it is ready, else none.
    // Takes the decoded picture over when its worker has finished.
    static eng::Texture2D* getReadyAdTexture();
    // Whether a fetched picture is still decoding (what a scripted `settle` waits for).
    static bool isDecoding();

private:
    friend struct TestPeer;
    static eng::RefPtr<eng::Texture2D> _adTexture;
    static std::string _adId;
    static bool AD_READY;

    // The worker's result: the pixels, or why the picture was refused.
    struct DecodedAd {
        eng::DecodedImage image;
        std::string error;
    };
    static std::future<DecodedAd> _decoding;
    static std::string _decodingId; // the id that goes with the picture decoding
};
