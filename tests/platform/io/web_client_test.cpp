/*
 * Checks web requests at three levels: the outcome rules of WebRequest alone, CurlWebClient
 * against a local HTTP server, and the ScriptedWebClient that answers from a table. In each client
 * get hands back a shared request, and poll moves it on until it is done, unless it was settled
 * within get. A finished request holds either a success or an error text, and its outcome no
 * longer changes. The curl tests drive poll through pumpUntilDone, so a transfer that never ends
 * fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/io/curl_web_client.hpp"
#include "platform/io/sample_pictures.hpp"
#include "platform/io/scripted_web_client.hpp"
#include "platform/io/web_request.hpp"
#include "platform/resources/image_decoder.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro {
namespace {

// Pumps the client as the engine would, frame after frame, until the request finishes.
// Each round waits on the client's sockets at most 20 ms, so the bound is about 10 s.
bool pumpUntilDone(WebClient& client, const WebRequest& request, int rounds = 500) {
    for (int i = 0; i < rounds && !request.isDone(); ++i) {
        client.poll();
        // Skipped once the poll has finished the request, so no round is spent waiting for
        // nothing.
        if (!request.isDone()) client.waitForActivity(20);
    }
    // False means the rounds ran out first, which is why callers assert on it before they look at
    // the outcome.
    return request.isDone();
}

// ---------------------------------------------------------------------------------------------

TEST(WebRequestTest, OnlyTwoHundredsSucceed) {
    struct Case {
        long status;
        bool succeeds;
    };
    // The pairs 199/200 and 299/300 pin both edges of the range. A failing status still keeps its
    // body.
    for (const Case& c : std::vector<Case>{
             {199, false}, {200, true}, {204, true}, {299, true}, {300, false}, {404, false}}) {
        WebRequest request("http://example.invalid/");
        request.complete(c.status, "body");
        EXPECT_TRUE(request.isDone());
        EXPECT_EQ(request.succeeded(), c.succeeds) << c.status;
        EXPECT_EQ(request.error(), c.succeeds ? "" : "HTTP " + std::to_string(c.status));
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.text(), "body");
    }
}

TEST(WebRequestTest, FirstOutcomeWinsAndFailureAlwaysHasAReason) {
    WebRequest request("http://example.invalid/");
    EXPECT_FALSE(request.isDone());
    EXPECT_FALSE(request.succeeded());
    // An empty reason is replaced by "failed", so a failed request can be told from a successful
    // one by its error text as well.
    request.fail("");
    EXPECT_EQ(request.error(), "failed");
    // The late answer is dropped whole: neither success nor body may leak into a request that has
    // already failed.
    request.complete(200, "late");
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.text(), "");

    WebRequest done("http://example.invalid/");
    done.complete(200, "first");
    done.fail("cancelled");
    EXPECT_TRUE(done.succeeded());
    EXPECT_EQ(done.text(), "first");
}

// ---------------------------------------------------------------------------------------------

class WebCurlClientTest : public ::testing::Test {
  protected:
    static CurlWebClient::Settings quickSettings() {
        CurlWebClient::Settings settings;
        // Shorter than the pump's bound of about 10 s, so a stuck transfer ends with its own error
        // before the pump gives up.
        settings.timeoutMs = 5000;
        return settings;
    }

    // Each test gets a fresh server, so routes and recorded requests do not carry over. As a
    // member it also outlives the clients that the tests create as locals.
    LocalHttpServer server;
};

TEST_F(WebCurlClientTest, GetsBodyAndSendsOurUserAgent) {
    // The last two bytes are one accented letter in UTF-8; they have to come through unchanged.
    server.answer("/ping?id=3&seat=a", 200, "pong \xC3\xA9", {{"Content-Type", "text/plain"}});
    CurlWebClient client(quickSettings());
    auto request = client.get(server.url("/ping?id=3&seat=a"));
    // get only starts the transfer; the request cannot be done before the client is polled.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client.activeCount(), 1u);

    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "pong \xC3\xA9");
    EXPECT_EQ(request->url(), server.url("/ping?id=3&seat=a"));
    EXPECT_EQ(client.activeCount(), 0u);

    const auto seen = server.requests();
    // Exactly one request, so nothing was sent twice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, "GET /ping?id=3&seat=a HTTP/1.1");
    EXPECT_EQ(seen[0].header("User-Agent"), "Tolvaro/1.0");
}

TEST_F(WebCurlClientTest, HttpErrorStatusesFailButKeepTheBody) {
    server.answer("/broken", 500, "oops");
    server.answer("/gone", 410, "");
    struct Case {
        std::string target;
        long status;
        std::string body;
    };
    CurlWebClient client(quickSettings());
    // "/missing" has no route, so its 404 and "not found" come from the server itself.
    for (const Case& c : std::vector<Case>{
             {"/missing", 404, "not found"}, {"/broken", 500, "oops"}, {"/gone", 410, ""}}) {
        auto request = client.get(server.url(c.target));
        ASSERT_TRUE(pumpUntilDone(client, *request)) << c.target;
        EXPECT_FALSE(request->succeeded()) << c.target;
        EXPECT_EQ(request->error(), "HTTP " + std::to_string(c.status));
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->text(), c.body);
    }
}

TEST_F(WebCurlClientTest, RefusedConnectionFails) {
    const int port = LocalHttpServer::unusedPort();
    // Zero would mean that no free port was found, and the test would then prove nothing.
    ASSERT_NE(port, 0);
    CurlWebClient client(quickSettings());
    auto request = client.get("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->error().empty());
    // A refusal has to be reported as such, not sit there until the timeout runs out.
    EXPECT_NE(request->error(), "timed out");
    // No HTTP response ever arrived, so there is no status to report.
    EXPECT_EQ(request->status(), 0);
}

TEST_F(WebCurlClientTest, HangingServerTimesOutByRequestOrByDefault) {
    server.hang("/hang");
    // The long default would outlast the pump's bound, so only the request's own 300 ms ends it.
    CurlWebClient slowDefault([] {
        CurlWebClient::Settings settings;
        settings.timeoutMs = 60000;
        return settings;
    }());
    auto byRequest = slowDefault.get(server.url("/hang"), 300);

    CurlWebClient shortDefault([] {
        CurlWebClient::Settings settings;
        settings.timeoutMs = 300;
        return settings;
    }());
    // Without a timeout of its own the request falls back on the 300 ms of the settings.
    auto byDefault = shortDefault.get(server.url("/hang"));

    // The clients are pumped one after the other, so the second is first polled when the first
    // request has ended. The raw pointers stay valid because `byRequest` and `byDefault` hold the
    // requests.
    for (auto [client, request] : std::vector<std::pair<WebClient*, WebRequest*>>{
             {&slowDefault, byRequest.get()}, {&shortDefault, byDefault.get()}}) {
        ASSERT_TRUE(pumpUntilDone(*client, *request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->error(), "timed out");
    }
}

TEST_F(WebCurlClientTest, OneHangingRequestDoesNotHoldUpAnother) {
    server.hang("/hang");
    server.answer("/quick", 200, "quick");
    CurlWebClient client(quickSettings());
    auto hanging = client.get(server.url("/hang"));
    auto quick = client.get(server.url("/quick"));
    ASSERT_TRUE(pumpUntilDone(client, *quick));
    EXPECT_TRUE(quick->succeeded()) << quick->error();
    // Still in flight, so the quick answer came before the 5 s timeout of the hanging request and
    // did not wait for it.
    EXPECT_FALSE(hanging->isDone());
}

TEST_F(WebCurlClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
    server.hang("/hang");
    // Declared outside the block so that the request outlives its client and can be looked at
    // afterwards.
    std::shared_ptr<WebRequest> request;
    {
        CurlWebClient client(quickSettings());
        request = client.get(server.url("/hang"));
        // Lets the transfer get under way before the client goes; the route never answers, so the
        // request cannot finish here.
        for (int i = 0; i < 5; ++i) client.poll();
        ASSERT_FALSE(request->isDone());
    }
    // Whoever still holds the request would otherwise wait for ever, as no client is left to
    // finish it.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->error(), "cancelled");
}

TEST_F(WebCurlClientTest, BodiesOverTheLimitFailWithoutBeingKept) {
    // With a limit of 1000 bytes a body of exactly 1000 still passes, and one more byte fails.
    server.answer("/exact", 200, std::string(1000, 'a'));
    server.answer("/one-over", 200, std::string(1001, 'a'));
    server.hugeBody("/declared", 100u * 1024 * 1024, true);
    server.hugeBody("/streamed", 1024 * 1024, false);
    CurlWebClient::Settings settings = quickSettings();
    settings.maxBodyBytes = 1000;
    CurlWebClient client(settings);

    auto exact = client.get(server.url("/exact"));
    ASSERT_TRUE(pumpUntilDone(client, *exact));
    EXPECT_TRUE(exact->succeeded()) << exact->error();
    EXPECT_EQ(exact->text().size(), 1000u);

    for (const char* target : {"/one-over", "/declared", "/streamed"}) {
        auto request = client.get(server.url(target));
        ASSERT_TRUE(pumpUntilDone(client, *request)) << target;
        EXPECT_FALSE(request->succeeded()) << target;
        EXPECT_EQ(request->error(), "body over limit (1000 bytes)") << target;
        // What had already arrived is thrown away, unlike the body of an HTTP error status, which
        // is kept.
        EXPECT_EQ(request->text(), "") << target;
    }
}

TEST_F(WebCurlClientTest, DefaultLimitStopsAStreamOfSeveralMebibytes) {
    // quickSettings leaves the body limit alone, so the default of 4 * 1024 * 1024 = 4194304 bytes
    // applies, and 6 MiB goes over it.
    server.hugeBody("/streamed", 6u * 1024 * 1024, false);
    CurlWebClient client(quickSettings());
    auto request = client.get(server.url("/streamed"));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), "body over limit (4194304 bytes)");
}

TEST_F(WebCurlClientTest, BrokenResponsesFail) {
    server.dropMidBody("/dropped", std::string(4000, 'd'));
    server.garbage("/garbage");
    CurlWebClient client(quickSettings());
    for (const char* target : {"/dropped", "/garbage"}) {
        auto request = client.get(server.url(target));
        ASSERT_TRUE(pumpUntilDone(client, *request)) << target;
        EXPECT_FALSE(request->succeeded()) << target;
        EXPECT_FALSE(request->error().empty()) << target;
        EXPECT_NE(request->error(), "timed out") << target;
        // Part of the dropped body may have arrived, but a caller must not take it for the whole.
        EXPECT_EQ(request->text(), "") << target;
    }
}

TEST_F(WebCurlClientTest, OtherSchemesAndBadUrlsAreRefusedBeforeAnyTransfer) {
    CurlWebClient client(quickSettings());
    const std::string port = std::to_string(server.port());
    // The second entry shows that the scheme is matched without regard to case. The ftp and gopher
    // addresses point at the test server's own port, where an attempt would find a listener.
    const std::vector<std::string> urls = {"file:///etc/hostname",
                                           "FILE:///etc/hostname",
                                           "ftp://127.0.0.1:" + port + "/",
                                           "gopher://127.0.0.1:" + port + "/",
                                           "not a url",
                                           ""};
    for (const std::string& url : urls) {
        auto request = client.get(url);
        // No poll has run: the refusal is settled inside get, and the request never counts as
        // active.
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_FALSE(request->succeeded()) << url;
        EXPECT_FALSE(request->error().empty()) << url;
        EXPECT_EQ(request->text(), "") << url;
        EXPECT_EQ(client.activeCount(), 0u) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebCurlClientTest, FollowsUpToThreeRedirectsOverHttpOnly) {
    // /r3 -> /r2 -> /r1 -> /end is three hops; /r4 adds a fourth.
    server.answer("/end", 200, "arrived");
    server.answer("/r1", 302, "", {{"Location", "/end"}});
    // A full address here and bare paths in the others, so both forms of Location are followed.
    server.answer("/r2", 301, "", {{"Location", server.url("/r1")}});
    server.answer("/r3", 307, "", {{"Location", "/r2"}});
    server.answer("/r4", 302, "", {{"Location", "/r3"}});
    server.answer("/to-file", 302, "", {{"Location", "file:///etc/hostname"}});
    // curl follows ftp redirects unless told not to; a dead port tells a refusal from an attempt.
    server.answer(
        "/to-ftp", 302, "",
        {{"Location", "ftp://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/"}});
    CurlWebClient client(quickSettings());

    auto three = client.get(server.url("/r3"));
    ASSERT_TRUE(pumpUntilDone(client, *three));
    EXPECT_TRUE(three->succeeded()) << three->error();
    EXPECT_EQ(three->text(), "arrived");
    // Checked before the cases below, because their requests would add lines to the same record.
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"GET /r3 HTTP/1.1", "GET /r2 HTTP/1.1", "GET /r1 HTTP/1.1",
                                        "GET /end HTTP/1.1"}));

    struct Case {
        const char* target;
        const char* reasonMentions;
    };
    // "/r4" fails on the number of hops; the other two fail on the scheme, which the error has to
    // name.
    for (const Case& c :
         std::vector<Case>{{"/r4", "redirect"}, {"/to-file", "file"}, {"/to-ftp", "ftp"}}) {
        auto request = client.get(server.url(c.target));
        ASSERT_TRUE(pumpUntilDone(client, *request)) << c.target;
        EXPECT_FALSE(request->succeeded()) << c.target;
        EXPECT_NE(request->error().find(c.reasonMentions), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), "") << c.target;
    }
}

TEST_F(WebCurlClientTest, DownloadedPictureDecodes) {
    const Image original = distinctPixels(5, 3);
    const std::string png = encodePicture(original, "png");
    // encodePicture gives an empty string on failure; stopping here keeps that apart from a
    // download fault.
    ASSERT_FALSE(png.empty());
    server.answer("/art/banner.png", 200, png, {{"Content-Type", "image/png"}});
    CurlWebClient client(quickSettings());
    auto request = client.get(server.url("/art/banner.png"));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    ASSERT_TRUE(request->succeeded()) << request->error();

    const auto decoded = ImageDecoder::decode(request->text());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    // PNG is lossless and keeps alpha, so every byte can be compared. A PNG also contains zero
    // bytes, so this fails if the body is cut at the first one.
    EXPECT_EQ(decoded->rgba, original.rgba);
}

// ---------------------------------------------------------------------------------------------

TEST(WebScriptedClientTest, AnswersFromRoutesAndRecordsEveryUrl) {
    ScriptedWebClient client;
    client.answer("https://ads.test/banner.json", R"({"id":7})");
    client.answer("https://ads.test/teapot", "short and stout", 418);
    client.fail("https://ads.test/slow", "timed out");

    // The timeout has no effect on the scripted answer; it is only recorded, and a call without
    // one is recorded as 0.
    auto banner = client.get("https://ads.test/banner.json", 2500);
    auto teapot = client.get("https://ads.test/teapot");
    auto slow = client.get("https://ads.test/slow");
    auto unknown = client.get("https://ads.test/nothing-here");
    EXPECT_EQ(client.pendingCount(), 4u);
    EXPECT_FALSE(banner->isDone());

    client.poll();
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_TRUE(banner->succeeded());
    EXPECT_EQ(banner->text(), R"({"id":7})");
    EXPECT_EQ(teapot->error(), "HTTP 418");
    EXPECT_EQ(teapot->text(), "short and stout");
    EXPECT_EQ(slow->error(), "timed out");
    EXPECT_EQ(slow->status(), 0);
    // An address without a route is answered like a missing page, one poll later, rather than left
    // pending.
    EXPECT_EQ(unknown->error(), "HTTP 404");

    // Dropped without a poll, yet it is in the list below: addresses are recorded when get is
    // called, repeats included.
    client.get("https://ads.test/banner.json");
    EXPECT_EQ(client.requestedUrls(),
              (std::vector<std::string>{"https://ads.test/banner.json", "https://ads.test/teapot",
                                        "https://ads.test/slow", "https://ads.test/nothing-here",
                                        "https://ads.test/banner.json"}));
    EXPECT_EQ(client.requestedTimeouts(), (std::vector<int>{2500, 0, 0, 0, 0}));
}

TEST(WebScriptedClientTest, RoutesSetTheNumberOfPollsToFinish) {
    ScriptedWebClient client;
    ScriptedWebClient::Route slow;
    slow.body = "eventually";
    // The request stays open through the first two polls and finishes in the third.
    slow.polls = 3;
    client.route("https://a.test/slow", slow);
    // Zero polls means that the request is already done when get returns.
    client.answer("https://a.test/now", "now", 200, 0);

    auto now = client.get("https://a.test/now");
    EXPECT_TRUE(now->succeeded());
    auto request = client.get("https://a.test/slow");
    client.poll();
    client.poll();
    EXPECT_FALSE(request->isDone());
    client.poll();
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), "eventually");
}

TEST(WebScriptedClientTest, ARequestKeepsTheAnswerItWasGivenWhenAsked) {
    ScriptedWebClient client;
    client.answer("https://a.test/x", "old");
    auto request = client.get("https://a.test/x");
    // Replaces the route while the request is pending. The request took its answer when get was
    // called and still ends with "old"; only the later one meets the failure.
    client.fail("https://a.test/x", "connection refused");
    client.poll();
    EXPECT_EQ(request->text(), "old");
    auto later = client.get("https://a.test/x");
    client.poll();
    EXPECT_EQ(later->error(), "connection refused");
}

}  // namespace
}  // namespace tolvaro
