/*
 * Tests how an advert picture is fetched, checked and shown on a button, and which link a tap then
 * opens. The ad is reached through static calls, so its state outlives a single test and is
 * forgotten before and after each one. In most tests recording doubles stand in for the HTTP
 * client and the URL opener: a request is queued, the test answers it, a frame delivers the
 * answer, a worker decodes the picture, and the result is taken over on the main thread. The last
 * test sends the same callback through the real client to a local server and measures the frames
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/AppLinks.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/RecordingHttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "engine/scene/Scene.h"
#include "grownups/VQAdsHome.h"
#include "grownups/VQNewAppInfo.h"
#include "support/AdReset.h"
#include "support/EngineReset.h"
#include "support/LocalHttpServer.h"
#include "support/PngBytes.h"
#include "support/PngChunks.h"
#include "support/TestPeer.h"

namespace {

// Opened in binary mode so that no byte is translated on the way. If the file cannot be opened the
// result is an empty vector, with no error raised here.
std::vector<uint8_t> pictureBytes() {
    std::ifstream in(PICNIC_TEST_DATA "/render/render_atlas.png", std::ios::binary); // 128 x 64
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An exchange that completed, whatever its status: a 404 built here still has `succeeded` set,
// unlike a connection that failed. The default body is read from disk again at each call, since
// default arguments are evaluated per call.
eng::HttpResponse answer(long status, const std::string& headers, std::vector<uint8_t> body = pictureBytes()) {
    eng::HttpResponse r;
    r.succeeded = true;
    r.status = status;
    r.headers = headers;
    r.body = std::move(body);
    return r;
}

class VQAdsHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        forgetAd();
        auto http = std::make_unique<eng::RecordingHttpClient>();
        // The raw pointer is taken before ownership moves into setInstance(). It is good only
        // while that client stays installed, so a test that installs another one must leave
        // `_http` alone.
        _http = http.get();
        eng::HttpClient::setInstance(std::move(http));
        auto opener = std::make_unique<eng::RecordingUrlOpener>();
        _opener = opener.get();
        eng::UrlOpener::setInstance(std::move(opener));
        // 60 x 40 opaque white pixels at four bytes each, 9600 bytes in all. The fitting tests
        // measure against this size, because the button takes its own size from the placeholder.
        eng::Texture2D* placeholder = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(60 * 40 * 4, 255), 60, 40);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::createWithTexture(placeholder),
                                                             "btn_more_apps.png");
        _scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(_scene);
        frame();
    }
    void TearDown() override {
        forgetAd();
        testsupport::resetEngine();
    }
    static void forgetAd() { testsupport::forgetAd(); }
    void frame() { eng::Director::getInstance()->mainLoop(1.0f / 60.0f); }
    // The whole exchange: the request goes out, the answer comes back at the next frame, and
    // its picture decodes on a worker; the button (or this) then takes it over.
    void download(eng::HttpResponse response) {
        VQAdsHome::downloadAd();
        // Exactly one request may be waiting, so in the loops below the request of the previous
        // case must be gone by now. A failed ASSERT leaves only this helper; the calling test
        // carries on with its own checks.
        ASSERT_EQ(_http->waiting().size(), 1u);
        EXPECT_EQ(_http->waiting()[0].tag, "img.png");
        _http->answer(std::move(response));
        frame();
        // The picture is decoded off the main thread, so the take-over on the next line has
        // something definite to find only once that work is done.
        ASSERT_TRUE(eng::waitForPendingWork(10.0));
        VQAdsHome::getReadyAdTexture();
    }
    std::string linkOpened() {
        VQAdsHome::goToLink();
        // Opened links pile up over the cases of one test, so the newest entry is read. An empty
        // string means that nothing has been opened so far.
        return _opener->opened().empty() ? "" : _opener->opened().back();
    }

    eng::RecordingHttpClient* _http = nullptr;
    eng::RecordingUrlOpener* _opener = nullptr;
    eng::Scene* _scene = nullptr;
};

TEST_F(VQAdsHomeTest, AsksTheAdServerOnceWithThePathAndQuery) {
    VQAdsHome::downloadAd();
    // Comparing the whole list checks the number of requests along with the URL: a second request
    // would make the lists differ.
    EXPECT_EQ(_http->sentUrls(),
              (std::vector<std::string>{
                  "https://ads.littleoakstudio.example/pendrel_ads/getad.php?platform=gogl&id=lunchmeadow"}));
    EXPECT_EQ(links::adRequestUrl(), _http->sentUrls()[0]);
}

TEST_F(VQAdsHomeTest, TheFetchedIdChoosesTheLink) {
    struct Case {
        std::string headers;
        std::string link;
    };
    // An ordinary id is appended to the store prefix, MOREAPPS leads to the developer page, and
    // the sister publisher's id takes the sister store prefix. The id is found in Set-Cookie as
    // well as in other headers, and ends at the first ";" or at the end of its line.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nSet-Cookie: VQAppId=com.example.kite;path=/\r\n\r\n",
         std::string(links::kStorePrefix) + "com.example.kite"},
        {"HTTP/1.1 200 OK\r\nX-Ad: VQAppId=MOREAPPS;\r\n\r\n", links::kDeveloperPage},
        {std::string("X: VQAppId=") + links::kSisterPublisherId + ";\r\n",
         std::string(links::kSisterStorePrefix) + links::kSisterPublisherId},
        // Without a ";" the id ends with its header line.
        {"X: VQAppId=com.example.drum\r\nServer: x\r\n\r\n", std::string(links::kStorePrefix) + "com.example.drum"},
    };
    for (const Case& c : cases) {
        // Drops the ad taken in the previous case, so a ready ad below can come only from this
        // answer.
        forgetAd();
        download(answer(200, c.headers));
        EXPECT_TRUE(TestPeer::adReady()) << c.headers;
        EXPECT_NE(TestPeer::adTexture().get(), nullptr);
        EXPECT_EQ(linkOpened(), c.link) << c.headers;
    }
}

TEST_F(VQAdsHomeTest, AnswersThatCannotBeUsedChangeNothing) {
    eng::HttpResponse failed;
    // Only the error text is set; the remaining fields keep their defaults, as opposed to the 404
    // case, which is a completed exchange.
    failed.error = "could not connect";
    const eng::HttpResponse cases[] = {
        answer(404, "X: VQAppId=com.example.kite;\r\n"),
        failed,
        answer(200, "Server: nothing here\r\n"),                    // no id
        answer(200, "X: VQAppId=;\r\n"),                            // empty id
        answer(200, "X: VQAppId=com.x/../../evil?a=b;\r\n"),        // not an app id
        answer(200, "X: VQAppId=com.example.kite;\r\n", {1, 2, 3}), // not a picture
    };
    // The ad is not forgotten between cases, so anything a rejected answer left behind would also
    // show in the cases after it.
    for (const eng::HttpResponse& c : cases) {
        download(c);
        EXPECT_FALSE(TestPeer::adReady()) << c.headers;
        EXPECT_EQ(TestPeer::adTexture().get(), nullptr);
        // Without an ad the link falls back to the developer page, so a rejected id leaves no
        // trace in the URL that is opened.
        EXPECT_EQ(linkOpened(), links::kDeveloperPage);
    }
    // The callback must also put up with both arguments being null and leave the ad as it was.
    VQAdsHome::onAdDownLoaded(nullptr, nullptr);
    EXPECT_FALSE(TestPeer::adReady());
}

TEST_F(VQAdsHomeTest, ButtonShowsThePlaceholderUntilThePictureArrivesThenFitsItToItsOwnSize) {
    VQNewAppInfo* button = VQNewAppInfo::create();
    ASSERT_NE(button, nullptr);
    _scene->addChild(button);
    frame();
    EXPECT_EQ(TestPeer::_picture(button)->getDescriptionFrame(), "btn_more_apps.png");
    EXPECT_EQ(button->getContentSize(), (eng::Size{60, 40}));

    download(answer(200, "X: VQAppId=com.example.kite;\r\n"));
    frame();
    ASSERT_NE(TestPeer::_picture(button), nullptr);
    EXPECT_NE(TestPeer::_picture(button)->getDescriptionFrame(), "btn_more_apps.png");
    EXPECT_EQ(TestPeer::_picture(button)->getLocalZOrder(), 15);
    // 128 x 64 into the 60 x 40 placeholder: as wide as the button, centred on it.
    EXPECT_FLOAT_EQ(TestPeer::_picture(button)->getBoundingBox().size.width, 60.0f);
    // The scale is 60 / 128 = 0.46875, which makes the height 64 * 0.46875 = 30. That is within
    // the button's 40, so the width is the side that limits the fit.
    EXPECT_FLOAT_EQ(TestPeer::_picture(button)->getBoundingBox().size.height, 30.0f);
    EXPECT_FLOAT_EQ(TestPeer::_picture(button)->getBoundingBox().getMidX(), 0.0f);
    EXPECT_EQ(button->getContentSize(), (eng::Size{60, 40})) << "keeps the placeholder's size";
    // The fetched picture replaces the placeholder; a placeholder left underneath would make this
    // two.
    EXPECT_EQ(button->getChildrenCount(), 1u);

    // A button built later shows the fetched picture from its first frame.
    VQNewAppInfo* later = VQNewAppInfo::create();
    _scene->addChild(later);
    frame();
    EXPECT_EQ(TestPeer::_picture(later)->getLocalZOrder(), 15);

    // The tap animation has to work from the fitted scale, not from 1. Seven frames (about 0.12 s)
    // bring the picture 0.05 below it, and twelve more (about 0.32 s in all) bring it back.
    const float scale = TestPeer::_picture(later)->getScale();
    later->tap();
    for (int i = 0; i < 7; ++i) frame();
    EXPECT_NEAR(TestPeer::_picture(later)->getScale(), scale - 0.05f, 1e-4f);
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_FLOAT_EQ(TestPeer::_picture(later)->getScale(), scale);
}

TEST_F(VQAdsHomeTest, APictureOfAnySizeFitsTheButtonAndAnOversizedOneIsRefusedUnread) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool taken;
        eng::Size shown; // the picture's box on the 60 x 40 button
    };
    const int side = VQAdsHome::kMaxPictureSide;
    // The limit is inclusive: a side equal to kMaxPictureSide is taken and one pixel more is
    // refused, for width and height alike. 12 x 8 grows five times to exactly 60 x 40; a strip
    // 2048 wide and 16 high shrinks to 60 x 0.46875. Refused cases expect 60 x 40 because that is
    // the placeholder's own box. The last entry has only a header, so its refusal has to rest on
    // the declared size.
    const Case cases[] = {
        {testsupport::pngBytes(12, 8), true, {60, 40}}, // small ones grow to the button
        {testsupport::pngBytes(side, 16), true, {60, 60.0f * 16 / float(side)}},
        {testsupport::pngBytes(side + 1, 16), false, {60, 40}},
        {testsupport::pngBytes(16, side + 1), false, {60, 40}},
        {testsupport::pngHeaderOnly(8192, 8192), false, {60, 40}},
    };
    for (const Case& c : cases) {
        forgetAd();
        // A fresh capture for each case, so a message logged for an earlier picture cannot satisfy
        // this one.
        eng::LogCapture log;
        // Built before the download, so it begins with the placeholder and has to change over by
        // itself in the frame that follows.
        VQNewAppInfo* button = VQNewAppInfo::create();
        ASSERT_NE(button, nullptr);
        _scene->addChild(button);
        download(answer(200, "X: VQAppId=com.example.kite;\r\n", c.bytes));
        frame();
        EXPECT_EQ(TestPeer::adReady(), c.taken);
        EXPECT_EQ(TestPeer::_picture(button)->getDescriptionFrame() == "btn_more_apps.png", !c.taken)
            << "the placeholder stays";
        const eng::Rect box = TestPeer::_picture(button)->getBoundingBox();
        EXPECT_NEAR(box.size.width, c.shown.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.shown.height, 1e-3f);
        if (!c.taken) {
            EXPECT_TRUE(log.contains("unsupported size"));
        }
        EXPECT_EQ(linkOpened(),
                  c.taken ? std::string(links::kStorePrefix) + "com.example.kite" : links::kDeveloperPage);
        button->removeFromParentAndCleanup(true);
    }
}

// A server that sends a decompression bomb (a 2048 x 2048 picture whose 7.6 MB of data inflate
// to about 7.5 GB), over a real connection to the real client: every frame meanwhile takes its
// usual time, give or take 50 ms, and the picture is refused. Each frame's work is the main
// thread's CPU time in it (a busy machine's scheduling pauses are not the game's); its wall time
// must stay far from the old 20 s stall too.
TEST_F(VQAdsHomeTest, ABombFromTheServerNeverStallsAFrame) {
    // The declared side is exactly the largest one allowed, so the size check lets the picture
    // through and the refusal has to come from the amount of pixel data.
    const std::vector<uint8_t> bomb = testsupport::pngBomb(VQAdsHome::kMaxPictureSide, 7'600'000);
    testsupport::LocalHttpServer server(testsupport::LocalHttpServer::reply(
        200, "Set-Cookie: VQAppId=com.example.kite;path=/\r\nContent-Type: image/png\r\n",
        std::string(bomb.begin(), bomb.end())));
    ASSERT_TRUE(server.ok());
    // Replaces the recording client from SetUp(), so `_http` must not be used in the rest of this
    // test.
    eng::HttpClient::setInstance(std::make_unique<eng::CurlHttpClient>());
    VQNewAppInfo* button = VQNewAppInfo::create();
    ASSERT_NE(button, nullptr);
    _scene->addChild(button);
    eng::LogCapture log;
    // Sent directly because downloadAd() asks a fixed address; the tag and the callback are given
    // here so that the answer is still handled by the ad code.
    eng::HttpClient::getInstance()->send({server.address() + "/ad", "img.png", &VQAdsHome::onAdDownLoaded});

    using Clock = std::chrono::steady_clock;
    // This clock counts the calling thread alone: decoding on a worker costs the frame nothing
    // here, while decoding on the main thread would show in full. One second and 500,000 ns come
    // out as 1000.5 ms.
    const auto threadMs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    std::vector<double> frames, walls;
    const auto until = Clock::now() + std::chrono::seconds(60);
    bool answered = false;
    // Frames until the answer has come and its picture has been decided, then a few more.
    for (int after = 0; after < 30 && Clock::now() < until;) {
        const auto start = Clock::now();
        const double cpuStart = threadMs();
        frame();
        frames.push_back(threadMs() - cpuStart);
        walls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Stays true once the server has seen the request. Without it, idle frames could be
        // counted before the exchange had begun.
        answered = answered || !server.requestLines().empty();
        // Only frames with no request pending and no decoding count, and thirty of them end the
        // loop, so the frame that takes over the verdict is measured too.
        if (answered && eng::HttpClient::getInstance()->pendingCount() == 0 && !VQAdsHome::isDecoding()) ++after;
        // The pause lies outside both measurements, so it lengthens the test but not the recorded
        // frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    ASSERT_TRUE(answered);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // Measuring against the median lets the limit follow the speed of the machine: with a median
    // of 2 ms, the longest frame must stay under 52 ms.
    const double median = sorted[sorted.size() / 2], longest = sorted.back();
    const double longestWall = *std::max_element(walls.begin(), walls.end());
    std::printf("%zu frames: CPU median %.2f ms, longest %.2f ms; wall longest %.2f ms\n", frames.size(), median,
                longest, longestWall);
    EXPECT_LT(longest, median + 50.0) << frames.size() << " frames";
    EXPECT_LT(longestWall, 1000.0);
    EXPECT_FALSE(TestPeer::adReady());
    EXPECT_EQ(TestPeer::_picture(button)->getDescriptionFrame(), "btn_more_apps.png") << "the placeholder stays";
    // Pins down the reason for the refusal; a failed transfer would also have left the ad not
    // ready.
    EXPECT_TRUE(log.contains("more pixel data than its header declares"));
    EXPECT_EQ(linkOpened(), links::kDeveloperPage);
}

} // namespace
