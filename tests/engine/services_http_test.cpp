/*
 * Runs the HTTP client against real sockets on the loopback: a well-behaved server, a recorder
 * that keeps the request bytes, and peers that stall, trickle or send too much. Requests either
 * block in Perform or run in the background through Get and Post, whose results are read after
 * IsDone, a completion callback or ThreadPool::WaitIdle. The default timeouts and the shut-down
 * state are shared by the whole process, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ThreadPool.h"
#include "support/MisbehavingServer.h"
#include "support/RequestRecorder.h"

using engine::HttpClient;
using engine::HttpResponse;
using engine::Log;
using engine::LogType;

namespace {

// A loopback server on a free port: /status/N answers N, /echo returns the request body and
// records its headers, /slow holds the reply for two seconds (or until the test ends).
class HttpTest : public ::testing::Test {
protected:
    // Routes are registered before the server starts. The port is bound first, so its number is
    // known here, and the accept loop then runs on its own thread; waiting for is_running keeps a
    // test from using or stopping the server too early.
    void SetUp() override
    {
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status " + std::string(request.matches[1]), "text/plain");
        });
        server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            seenBody_ = request.body;
            seenToken_ = request.get_header_value("X-Token");
            seenContentType_ = request.get_header_value("Content-Type");
            seenInjected_ = request.has_header("X-Injected");
            response.set_content("echo:" + request.body, "text/plain");
        });
        // N bytes, announced by Content-Length or sent in chunks of 1000 without a length.
        server_.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 's'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const size_t total = std::stoul(request.matches[1]);
            // The provider is called again with the next offset until done is signalled. For 1001
            // bytes it writes 1000, then 1, and the third call at offset 1001 ends the reply. A
            // failed write returns false and stops it.
            response.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<size_t>(1000, total - offset), 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            // The wait gives up the mutex while it sleeps, so /echo and TearDown can take it. The
            // predicate also covers a stop set before the wait began.
            released_.wait_for(lock, std::chrono::seconds(2), [this] { return stopping_; });
            response.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override
    {
        {
            // The order matters. The flag is set under the lock so that a waiting /slow handler
            // cannot miss it, the client's background work then finishes while the server still
            // answers, and only after stop does listen_after_bind return and let the join end.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        engine::ThreadPool::WaitIdle();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards stopping_ and the seen values, which server threads and the test thread share.
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::string seenBody_, seenToken_, seenContentType_;
    bool seenInjected_ = false;
    // Atomic because the logger updates it on server threads without taking mutex_.
    std::atomic<int> requests_{0};
};

TEST_F(HttpTest, StatusCodesAndBodiesComeBack)
{
    // An answer with a failing status is still a completed exchange: error stays empty and only Ok
    // turns false. The 301 comes back as it is rather than being followed.
    for (long status : {200L, 204L, 301L, 404L, 500L}) {
        HttpResponse response = HttpClient::Perform("GET", Url("/status/" + std::to_string(status)), {}, "", 5000);
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.error, "");
        EXPECT_EQ(response.Ok(), status < 300) << status;
        // A 204 reply carries no body by definition, whatever the handler set.
        if (status != 204) {
            EXPECT_EQ(response.body, "status " + std::to_string(status));
        }
    }
}

TEST_F(HttpTest, GetCompletesForPolling)
{
    auto request = HttpClient::Get(Url("/status/200"), 5000);
    for (int i = 0; i < 500 && !request->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Response().Ok());
    EXPECT_EQ(request->Response().body, "status 200");
}

TEST_F(HttpTest, PostDeliversBodyAndHeadersAndCompletesOnAWorker)
{
    std::promise<std::pair<HttpResponse, std::thread::id>> completed;
    std::string body = R"({"coins":12,"name":"玩家"})" +
                       std::string(4000, ' ');  // large enough for a client to ask for "100 Continue"
    // The callback refers to locals of this test, which stay alive while the future is awaited.
    // X-Bad, if sent as given, would arrive as a second header named X-Injected.
    HttpClient::Post(Url("/echo"),
                     {{"X-Token", "abc123"}, {"Content-Type", "application/json"}, {"X-Bad", "x\r\nX-Injected: 1"}},
                     body, 5000, [&](const HttpResponse& response) {
                         completed.set_value({response, std::this_thread::get_id()});
                     });
    auto future = completed.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto [response, thread] = future.get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.body, "echo:" + body);
    std::lock_guard lock(mutex_);
    EXPECT_EQ(seenBody_, body);
    EXPECT_EQ(seenToken_, "abc123");
    EXPECT_EQ(seenContentType_, "application/json");
    EXPECT_FALSE(seenInjected_);  // a header value with a line break is dropped, not sent
}

TEST_F(HttpTest, SlowReplyTimesOut)
{
    // The handler holds its reply for up to two seconds, ten times the 200 ms allowed, so no
    // status has arrived when the limit strikes.
    HttpResponse response = HttpClient::Perform("GET", Url("/slow"), {}, "", 200);
    EXPECT_TRUE(response.timedOut);
    EXPECT_FALSE(response.Ok());
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpTest, RefusedConnectionAndForeignSchemesFailWithAReason)
{
    // A port that was free a moment ago and has nobody listening now.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from the zeroed struct lets the kernel choose; getsockname reads the choice back, and
    // closing the socket leaves the port without a listener, so the connect is refused instead of
    // timing out.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    int closedPort = ntohs(address.sin_port);
    HttpResponse refused =
        HttpClient::Perform("GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {}, "", 2000);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(refused.Ok());

    // The empty body shows that the local file was not read.
    HttpResponse file = HttpClient::Perform("GET", "file:///etc/hostname", {}, "", 2000);
    EXPECT_FALSE(file.Ok());
    EXPECT_FALSE(file.error.empty());
    EXPECT_EQ(file.body, "");
}

TEST_F(HttpTest, RepliesAreHeldToTheSizeLimitWhateverTheirFraming)
{
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and 1001 do not. With a
    // Content-Length the excess can be known before the body; in chunks it shows only as the bytes
    // are counted.
    const struct {
        const char* path;
        size_t limit;
        bool tooLarge;
    } cases[] = {
        {"/sized/1000", 1000, false},   {"/sized/1001", 1000, true},   {"/sized/5000000", 4096, true},
        {"/chunked/1000", 1000, false}, {"/chunked/1001", 1000, true}, {"/chunked/5000000", 4096, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = HttpClient::Perform("GET", Url(c.path), {}, "", 5000, c.limit);
        EXPECT_EQ(r.tooLarge, c.tooLarge) << r.error;
        EXPECT_EQ(r.Ok(), !c.tooLarge);
        // The status line arrives before the body, so 200 is kept even for a reply that is too
        // large; Ok cannot rest on the status alone.
        EXPECT_EQ(r.status, 200);
        if (c.tooLarge) {
            EXPECT_TRUE(r.body.empty());
            EXPECT_NE(r.error.find("larger than " + std::to_string(c.limit) + " bytes"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.body.size(), 1000u);
        }
    }
}

TEST_F(HttpTest, AddressesTheClientCannotUseSendNothing)
{
    const std::string port = std::to_string(port_);
    // Where an entry names the real port, a client that overlooked the oddity could reach the
    // running server and be counted. 99999 exceeds the highest port, 65535, and a space or line
    // break in the path would end that part of the request line early.
    const std::string urls[] = {
        "ftp://127.0.0.1:" + port + "/status/200",
        "gopher://127.0.0.1:" + port + "/status/200",
        "127.0.0.1:" + port + "/status/200",
        "http://",
        "http://127.0.0.1:99999/status/200",
        "http://127.0.0.1:" + port + "x/status/200",
        "http://user@127.0.0.1:" + port + "/status/200",
        "http://127.0.0.1:" + port + "/status/200 HTTP/1.1",
        "http://127.0.0.1:" + port + "/status/200\r\nX-Injected: 1",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        HttpResponse r = HttpClient::Perform("GET", url, {}, "", 2000);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(r.Ok());
    }
    EXPECT_EQ(requests_.load(), 0);
    // The same server is reached through a usable address.
    EXPECT_TRUE(HttpClient::Perform("GET", "HTTP://127.0.0.1:" + port + "/status/200#top", {}, "", 2000).Ok());
}

TEST_F(HttpTest, ThrowingCompletionIsLogged)
{
    Log::SetEcho(false);
    std::mutex mutex;
    std::vector<std::string> exceptions;
    int id = Log::Subscribe([&](const std::string& c, const std::string&, LogType t) {
        std::lock_guard lock(mutex);
        if (t == LogType::Exception) exceptions.push_back(c);
    });
    HttpClient::Post(Url("/echo"), {}, "x", 5000, [](const HttpResponse&) { throw std::runtime_error("boom"); });
    // Waits for the worker to run the throwing callback and log it; only then is the subscription
    // ended, before the locals it refers to go away.
    engine::ThreadPool::WaitIdle();
    Log::Unsubscribe(id);
    Log::SetEcho(true);
    std::lock_guard lock(mutex);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("boom"), std::string::npos);
}

// Peers that never finish: every transfer ends within its limits, even one that asked for none.
TEST(HttpMisbehavingPeers, SilentAndTricklingServersTimeOut)
{
    using Mode = testsupport::MisbehavingServer::Mode;
    // Allows 300 ms to connect and 600 ms for the exchange. The second value applies where a
    // request asks for no limit of its own, which is a missing argument for Get and 0 for Perform.
    HttpClient::SetDefaultTimeouts(300, 600);
    for (Mode mode : {Mode::Silent, Mode::Trickle}) {
        testsupport::MisbehavingServer server(mode);
        // No limit asked: the default one applies.
        auto get = HttpClient::Get(server.BaseUrl() + "/config");
        HttpResponse post = HttpClient::Perform("POST", server.BaseUrl() + "/report", {}, "x", 0);
        engine::ThreadPool::WaitIdle();
        ASSERT_TRUE(get->IsDone());
        const HttpResponse* responses[] = {&get->Response(), &post};
        for (const HttpResponse* r : responses) {
            EXPECT_TRUE(r->timedOut) << static_cast<int>(mode) << " " << r->error;
            EXPECT_FALSE(r->Ok());
        }
    }
    HttpClient::SetDefaultTimeouts(0, 0);
}

// The bytes every peer of the game (the red-packet and rob server, the configuration server and
// the report servers) has always received: Host and Accept, the caller's headers as given, and a
// body labelled as form data unless the caller says otherwise; an empty value removes a header.
TEST(HttpWireForm, RequestsGoOutExactlyAsThePeersExpect)
{
    testsupport::RequestRecorder peer;
    const std::string host = "127.0.0.1:" + std::to_string(peer.Port());
    const std::string base = "http://" + host;
    // Two characters and four zero bytes make 6, the Content-Length expected below. The zeros are
    // added by count because a plain literal would be cut at the first one.
    const std::string frame = std::string("{}") + std::string(4, '\0');
    // The caller's headers go out in the byte order of the std::map, not as listed: deviceudid
    // comes before gamePackage. Content-Length follows them, then the default Content-Type if the
    // caller gave none. A POST with an empty body still sends Content-Length: 0, HEAD sends no
    // body, and an address without a path asks for /.
    const struct {
        const char* name;
        std::string method, url;
        std::map<std::string, std::string> headers;
        std::string body, expected;
    } cases[] = {
        {"configuration fetch",
         "GET",
         base + "/config/1.0.3?t=1798191051060,a;b+c",
         {},
         "",
         "GET /config/1.0.3?t=1798191051060,a;b+c HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\n\r\n"},
        {"report",
         "POST",
         base + "/event",
         {},
         frame,
         "POST /event HTTP/1.1\r\nHost: " + host +
             "\r\nAccept: */*\r\nContent-Length: 6\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + frame},
        {"red packet",
         "POST",
         base + "/login",
         {{"gamePackage", "com.tovrel.mahjong"}, {"deviceudid", "u1"}, {"Content-Type", ""}, {"Accept", ""}},
         frame,
         "POST /login HTTP/1.1\r\nHost: " + host +
             "\r\ndeviceudid: u1\r\ngamePackage: com.tovrel.mahjong\r\nContent-Length: 6\r\n\r\n" + frame},
        {"own content type",
         "POST",
         base + "/j",
         {{"Content-Type", "application/json"}, {"X-Token", "t"}},
         "{}",
         "POST /j HTTP/1.1\r\nHost: " + host +
             "\r\nAccept: */*\r\nContent-Type: application/json\r\nX-Token: t\r\nContent-Length: 2\r\n\r\n{}"},
        {"empty body",
         "POST",
         base,
         {},
         "",
         "POST / HTTP/1.1\r\nHost: " + host +
             "\r\nAccept: */*\r\nContent-Length: 0\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"},
        {"other method",
         "PUT",
         base + "/p",
         {},
         "x",
         "PUT /p HTTP/1.1\r\nHost: " + host +
             "\r\nAccept: */*\r\nContent-Length: 1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\nx"},
        {"head, fragment dropped",
         "HEAD",
         base + "/h#top",
         {},
         "ignored",
         "HEAD /h HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\n\r\n"},
        {"host name kept",
         "GET",
         "http://localhost:" + std::to_string(peer.Port()) + "?q=1",
         {},
         "",
         "GET /?q=1 HTTP/1.1\r\nHost: localhost:" + std::to_string(peer.Port()) + "\r\nAccept: */*\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse r = HttpClient::Perform(c.method, c.url, c.headers, c.body, 5000);
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(peer.Last(), c.expected);
    }
}

// A byte a second never trips a wait on a single read: only the limit on the whole exchange ends it.
TEST(HttpMisbehavingPeers, TheWholeExchangeIsHeldToItsLimitNotEachRead)
{
    testsupport::MisbehavingServer server(testsupport::MisbehavingServer::Mode::Trickle);
    // At about a byte a second, the 2500 ms run out after a few bytes with the connection still
    // active.
    HttpResponse r = HttpClient::Perform("GET", server.BaseUrl() + "/config", {}, "", 2500);
    EXPECT_TRUE(r.timedOut) << r.error;
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_FALSE(r.Ok());
}

TEST(HttpMisbehavingPeers, ReplyPastTheLimitIsDroppedUnread)
{
    testsupport::MisbehavingServer server(testsupport::MisbehavingServer::Mode::Huge, 64u << 20);
    HttpResponse r = HttpClient::Perform("GET", server.BaseUrl() + "/config", {}, "", 20000, 1u << 20);
    EXPECT_TRUE(r.tooLarge) << r.error;
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("larger than 1048576 bytes"), std::string::npos) << r.error;
    server.Stop();
    // The sender can run ahead of the reader by what the socket buffers hold, so the bound is 16
    // MiB, well above the 1 MiB limit and well below the 64 MiB on offer.
    EXPECT_LT(server.BytesSent(), size_t{16} << 20) << "the transfer stops near the limit, not at the end";
}

TEST(HttpMisbehavingPeers, ShutdownEndsStuckTransfersAndLaterOnes)
{
    testsupport::MisbehavingServer server(testsupport::MisbehavingServer::Mode::Silent);
    // The limit is ten minutes, so only the shut-down can end this within the test. The wait for a
    // connection makes sure that a transfer already under way is interrupted, not one that has yet
    // to start.
    auto stuck = HttpClient::Get(server.BaseUrl() + "/config", 600000);
    while (server.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    HttpClient::Shutdown();
    engine::ThreadPool::WaitIdle();  // hangs for ten minutes without the shut-down
    ASSERT_TRUE(stuck->IsDone());
    EXPECT_EQ(stuck->Response().error, "HTTP client shut down");
    EXPECT_EQ(HttpClient::Perform("GET", server.BaseUrl() + "/", {}, "", 600000).error, "HTTP client shut down");
    // The shut-down state lasts until it is lifted, and requests in later tests would fail with
    // it.
    HttpClient::Resume();
    EXPECT_FALSE(HttpClient::IsShutDown());
}

// A loopback listener that never completes a connect: its backlog is full, so the handshake of
// every further connect is dropped.
class StalledListener {
public:
    // Binds to a port chosen by the kernel and never calls accept, so connections that complete
    // stay in the queue. With a backlog of 0 there is room for hardly any, and three fillers are
    // enough to use it up.
    StalledListener()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
        socklen_t length = sizeof address_;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &length);
        listen(listener_, 0);
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because a connect that finds the queue full would otherwise hang the
            // constructor. The result of connect is ignored: it is normally EINPROGRESS.
            int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
            fillers_.push_back(filler);
        }
        // Gives the fillers' handshakes time to take up the queue before a test connects.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~StalledListener()
    {
        for (int fd : fillers_) close(fd);
        close(listener_);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(ntohs(address_.sin_port)); }

private:
    int listener_ = -1;
    sockaddr_in address_{};
    // Kept open for the object's lifetime, since they hold the places in the queue.
    std::vector<int> fillers_;
};

TEST(HttpMisbehavingPeers, AConnectNeverAnsweredTimesOut)
{
    StalledListener stalled;
    // Only the connect limit is short. With 20 s for the whole exchange, a quick timeout that
    // names the missing connection must come from it.
    HttpClient::SetDefaultTimeouts(300, 0);
    HttpResponse r = HttpClient::Perform("GET", stalled.BaseUrl() + "/config", {}, "", 20000);
    HttpClient::SetDefaultTimeouts(0, 0);
    EXPECT_TRUE(r.timedOut) << r.error;
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("no connection"), std::string::npos) << r.error;
}

// Shutdown reaches a transfer wherever it waits: in the middle of a reply, and on a connect that
// the peer never answers.
TEST(HttpMisbehavingPeers, ShutdownEndsTransfersMidReplyAndMidConnect)
{
    testsupport::MisbehavingServer trickle(testsupport::MisbehavingServer::Mode::Trickle);
    StalledListener stalled;
    // Ten minutes for each limit, so no timeout can end these transfers before the shut-down does.
    HttpClient::SetDefaultTimeouts(600000, 600000);
    auto midReply = HttpClient::Get(trickle.BaseUrl() + "/config", 600000);
    auto midConnect = HttpClient::Get(stalled.BaseUrl() + "/config");
    while (trickle.Connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The listener has no way to report a connect it never answers, so a fixed pause is used
    // instead of a signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // lets the stalled connect start
    HttpClient::Shutdown();
    engine::ThreadPool::WaitIdle();  // hangs for ten minutes without the shut-down
    // Restored before the checks, since a failing ASSERT leaves the test at once and would leave
    // the client shut down for the tests after it.
    HttpClient::Resume();
    HttpClient::SetDefaultTimeouts(0, 0);
    for (const auto& request : {midReply, midConnect}) {
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Response().error, "HTTP client shut down");
        // A shut-down is told apart from a timeout, and bytes already received from the trickling
        // peer are not handed out as a body.
        EXPECT_FALSE(request->Response().timedOut);
        EXPECT_TRUE(request->Response().body.empty());
    }
}

}  // namespace
