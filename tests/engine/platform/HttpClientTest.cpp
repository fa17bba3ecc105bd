/*
 * Exercises HTTP requests from sending to the call-back, with the curl client against a local
 * server and with a recording client answered by hand. An answer is first queued and reaches its
 * call-back only when the Director runs a frame, on the main thread. A request therefore stops
 * being pending before its call-back has run, and the tests check both moments separately.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/RecordingHttpClient.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "support/EngineReset.h"
#include "support/LocalHttpServer.h"

using eng::HttpClient;
using eng::HttpResponse;
using testsupport::LocalHttpServer;

namespace {

// Each test starts from a reset engine with the curl client as the factory's product, and clears
// the factory again afterwards.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        HttpClient::setFactory([] { return std::make_unique<eng::CurlHttpClient>(); });
    }
    void TearDown() override {
        testsupport::resetEngine();
        HttpClient::setFactory(nullptr);
    }

    // Sends a GET through the real client, waits as `settle` does, runs one frame and returns
    // what reached the call-back.
    std::optional<HttpResponse> fetch(const std::string& url) {
        // Filled by the call-back through a reference, so the frame has to run before this
        // function returns.
        std::optional<HttpResponse> got;
        const std::thread::id mainThread = std::this_thread::get_id();
        HttpClient::getInstance()->send({url, "img.png", [&](HttpClient* client, const HttpResponse* response) {
                                             EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                             EXPECT_EQ(client, HttpClient::getInstance());
                                             if (response) got = *response;
                                         }});
        // Ends once the answer is queued, not once it is delivered, which is why `got` must still
        // be empty on the next line.
        EXPECT_TRUE(eng::waitForPendingWork(10.0));
        EXPECT_FALSE(got) << "answers wait for the next frame";
        eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        return got;
    }
};

TEST_F(HttpClientTest, AnswersCarryStatusHeadersBodyAndTagToTheMainThread) {
    struct Case {
        int status;
        std::string headers, body;
    };
    // A 404 counts as succeeded too: success means that an answer arrived, and the status says
    // which.
    for (const Case& c : {Case{200, "Set-Cookie: VQAppId=abc;path=/\r\n", "PNGDATA"}, Case{404, "", "gone"}}) {
        LocalHttpServer server(LocalHttpServer::reply(c.status, c.headers, c.body));
        ASSERT_TRUE(server.ok());
        eng::setTraceEnabled(true);
        eng::LogCapture capture;
        std::optional<HttpResponse> got = fetch(server.address() + "/pendrel_ads/getad.php?platform=gogl&id=x");
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->succeeded) << got->error;
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->tag, "img.png");
        EXPECT_EQ(std::string(got->body.begin(), got->body.end()), c.body);
        if (!c.headers.empty()) {
            EXPECT_NE(got->headers.find(c.headers), std::string::npos) << got->headers;
        }
        // The trace line ends in status and body size, for instance 200 and 7 for PNGDATA.
        EXPECT_TRUE(capture.contains("trace: http " + std::to_string(c.status) + " " + std::to_string(c.body.size())));
        // Stops here on a wrong count, as the next line reads the first entry.
        ASSERT_EQ(server.requestLines().size(), 1u);
        EXPECT_EQ(server.requestLines()[0], "GET /pendrel_ads/getad.php?platform=gogl&id=x HTTP/1.1");
    }
}

TEST_F(HttpClientTest, FailuresAreAnsweredAsFailedAndNeverCrash) {
    // The huge server binds first, so the closed one's port cannot be handed to it.
    LocalHttpServer huge(LocalHttpServer::reply(200, "", std::string(HttpClient::kMaxBodyBytes + 1, 'x')));
    ASSERT_TRUE(huge.ok());
    std::string closedAddress;
    {
        // Lives only for this block; once it is destroyed its address is one where nothing
        // listens.
        LocalHttpServer gone(LocalHttpServer::reply(200, "", ""));
        closedAddress = gone.address();
    }
    // In turn: a refused connection, a body one byte over the limit, two schemes other than HTTP
    // and an empty address. Each must still produce an answer, with an error text and no partial
    // body.
    const std::string cases[] = {closedAddress + "/a", huge.address() + "/big", "file:///etc/passwd",
                                 "ftp://127.0.0.1/x", ""};
    for (const std::string& url : cases) {
        std::optional<HttpResponse> got = fetch(url);
        ASSERT_TRUE(got) << url;
        EXPECT_FALSE(got->succeeded) << url;
        EXPECT_FALSE(got->error.empty()) << url;
        EXPECT_TRUE(got->body.empty()) << url;
    }
}

TEST_F(HttpClientTest, WithoutAPlatformClientEveryRequestFailsAtOnce) {
    HttpClient::setFactory(nullptr);
    // The failure takes the normal route: fetch also checks that it waits for the next frame and
    // arrives on the main thread.
    std::optional<HttpResponse> got = fetch("http://127.0.0.1:9/a");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->error, "this build has no HTTP client");
}

TEST_F(HttpClientTest, PendingCountsRequestsUntilTheirAnswersAreQueued) {
    auto recording = std::make_unique<eng::RecordingHttpClient>();
    // Taken before the move below hands the client over; it stays valid only while that client
    // remains installed.
    eng::RecordingHttpClient* client = recording.get();
    HttpClient::setInstance(std::move(recording));
    int answers = 0;
    // Counts only an answer tagged "one". The response built below sets no tag, so the tag has to
    // come from the request.
    client->send(
        {"http://127.0.0.1:9/a", "one", [&](HttpClient*, const HttpResponse* r) { answers += r->tag == "one"; }});
    EXPECT_EQ(client->pendingCount(), 1);
    EXPECT_TRUE(eng::hasPendingWork());
    // Nobody has answered yet, so the wait runs out after 10 ms and reports false.
    EXPECT_FALSE(eng::waitForPendingWork(0.01));

    HttpResponse ok;
    ok.succeeded = true;
    ok.status = 200;
    ASSERT_TRUE(client->answer(ok));
    EXPECT_FALSE(client->answer(ok)) << "nothing else waits";
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_FALSE(eng::hasPendingWork());
    // Nothing is pending any more, yet the call-back has not run; the frame below delivers the
    // answer.
    EXPECT_EQ(answers, 0);
    eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(answers, 1);
}

} // namespace
