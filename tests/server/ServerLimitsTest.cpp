// The server facing misbehaving clients: slow or flooding ones, ambiguous or unusual requests. The
// clients here speak raw TCP from addresses of their own on the loopback network (127.0.0.0/8), so
// that the per-address limits of one case do not touch another.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/RedClient.h"
#include "server/ReportDb.h"
#include "server/ReportFrames.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;

// A TCP connection to the server from `source` (an address of 127.0.0.0/8).
class Connection {
public:
    // Binding to `source` before connecting makes the server see that address as its peer; the
    // local port stays 0, so the kernel picks a free one. A non-blocking connect usually returns
    // before it is complete and leaves `connected_` false, and Established then waits for the
    // outcome.
    Connection(const char* source, int port, bool blocking = true)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        if (!blocking) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~Connection()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // The object owns its descriptor, and a copy would close it a second time. Lists of
    // connections therefore hold pointers.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Send(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error; otherwise SIGPIPE would end the whole test
            // program.
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Everything the server sends until it closes the connection or `timeoutMs` passes in silence.
    std::string ReadAll(int timeoutMs = 5000)
    {
        std::string text;
        char buffer[4096];
        pollfd fd{fd_, POLLIN, 0};
        // The timeout applies to each wait, not to the whole read, so a server that keeps sending
        // can take longer in total.
        while (::poll(&fd, 1, timeoutMs) > 0) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative value an error such as a reset. Both count as
            // closed, whereas a timeout leaves the flag alone.
            if (n <= 0) {
                closedByServer_ = true;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // True once the server has closed its side (checked without waiting).
    bool ClosedByServer()
    {
        char byte;
        // Peeking leaves the byte for ReadAll. While unread data is waiting, a close behind it
        // isn't seen yet.
        const ssize_t n = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closedByServer_ = true;
        return closedByServer_;
    }

    // For a non-blocking connect: true once it completed within `timeoutMs`.
    bool Established(int timeoutMs)
    {
        if (connected_) return true;
        // A socket becomes writable when its connect succeeds and also when it fails, so SO_ERROR
        // has to tell the two apart.
        pollfd fd{fd_, POLLOUT, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0) return false;
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
        return error == 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByServer_ = false;
};

// Adds no Content-Length, which leaves callers free to send one or two that disagree. "Connection:
// close" makes the server end the connection after its reply, so ReadAll returns without waiting
// for its timeout.
std::string Post(const std::string& path, const std::string& body, const std::vector<std::string>& headers)
{
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& header : headers) request += header + "\r\n";
    return request + "\r\n" + body;
}

int StatusOf(const std::string& reply)
{
    // rfind from position 0 matches only at the start. In "HTTP/1.1 200 OK" the status begins at
    // index 9; an empty or different reply gives -1.
    return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : -1;
}

// The statuses of every reply in `replies`, in order (no reply body here holds a status line).
std::vector<int> StatusesOf(const std::string& replies)
{
    std::vector<int> statuses;
    for (size_t at = replies.find("HTTP/1.1 "); at != std::string::npos; at = replies.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::atoi(replies.c_str() + at + 9));
    return statuses;
}

class ServerLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbPath_ = (std::filesystem::path(::testing::TempDir()) / ("mahjong-limits-" + std::to_string(getpid()) + ".db"))
                      .string();
        std::filesystem::remove(dbPath_);
        server_ = new ServerProcess;
        // The clock stands at a full hour and moves only when a test advances it, so an hourly
        // allowance can't renew itself in the middle of a test.
        ASSERT_TRUE(server_->Start(dbPath_, {"--clock", "2026-12-23T02:00:00"})) << server_->Error();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath_ + suffix);
    }
    void SetUp() override { ASSERT_NE(server_, nullptr); }

    static int Port() { return server_->Port(); }
    static size_t Events() { return ReadReports(dbPath_, "event_reports").size(); }

    static inline ServerProcess* server_ = nullptr;
    static inline std::string dbPath_;
};

TEST_F(ServerLimits, MultipartBodiesAreReadAsRawBytes)
{
    // A valid multipart document; the four zero bytes the game appends sit in its epilogue.
    const std::string document =
        "--b0undary\r\nContent-Disposition: form-data; name=\"event\"\r\n\r\nlevel_start\r\n--b0undary--\r\n";
    const std::string type = "Content-Type: multipart/form-data; boundary=b0undary";
    const std::string udid = "3f1c2b7a-0d4e-4b8a-9c61-multipart-1766000000000";
    // This body is plain JSON under a multipart header, so a server that parsed it by its declared
    // type would find no parts in it.
    const std::string login = nlohmann::json{{"device", "android"}}.dump() + std::string(4, '\0');
    const struct {
        const char* path;
        std::string body;
        std::vector<std::string> headers;
    } cases[] = {
        {"/event", ShortFrame(document), {type}},
        {"/login", login, {type, "deviceudid: " + udid, "gamePackage: com.tovrel.mahjong"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto headers = c.headers;
        headers.push_back("Content-Length: " + std::to_string(c.body.size()));
        const size_t before = Events();
        Connection connection("127.0.0.2", Port());
        ASSERT_TRUE(connection.Send(Post(c.path, c.body, headers)));
        const std::string reply = connection.ReadAll();
        EXPECT_EQ(StatusOf(reply), 200) << reply;
        if (std::string(c.path) == "/event") {
            ASSERT_EQ(Events(), before + 1);
            // The whole document is stored, boundary lines included; only the four zero bytes are
            // gone.
            EXPECT_EQ(ReadReports(dbPath_, "event_reports").back().body, document);
        }
    }
}

TEST_F(ServerLimits, TwoDifferentContentLengthsAreRefused)
{
    const std::string body = ShortFrame("hello");  // 9 bytes
    // With 12 the server would wait for three bytes that never come, and with 9 it would take them
    // for the next request. Since the two lengths put the end of the body in different places,
    // neither may be picked.
    const struct {
        const char* first;
        const char* second;
        int status;
        size_t stored;
    } cases[] = {
        {"9", "9", 200, 1},  // the same length twice frames the body just as well
        {"9", "12", 400, 0},
        {"12", "9", 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        const size_t before = Events();
        Connection connection("127.0.0.2", Port());
        ASSERT_TRUE(connection.Send(Post(
            "/event", body, {std::string("Content-Length: ") + c.first, std::string("Content-Length: ") + c.second})));
        const std::string reply = connection.ReadAll();
        EXPECT_EQ(StatusOf(reply), c.status) << reply;
        EXPECT_TRUE(connection.ClosedByServer());
        EXPECT_EQ(Events(), before + c.stored);
    }
}

TEST_F(ServerLimits, EachRequestIsFramedOnceAndAmbiguousOnesEndTheConnection)
{
    // Each body hides a second request in the bytes its length counts: read by the other framing,
    // it would be answered (and its report stored) as a request of its own.
    const std::string hidden =
        "POST /event HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9\r\n\r\n" + ShortFrame("hidden");
    const std::string chunked = "0\r\n\r\n" + hidden;
    const std::string length = "Content-Length: " + std::to_string(chunked.size());
    const auto request = [](const std::string& head, const std::string& headers, const std::string& body) {
        return head + "\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
    };
    const std::string post = "POST /event HTTP/1.1";
    const std::string closing = request("GET /health HTTP/1.1", "Connection: close\r\n", "");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> statuses;
    } cases[] = {
        {"length and chunked", request(post, length + "\r\nTransfer-Encoding: chunked\r\n", chunked), {400}},
        {"chunked and length", request(post, "Transfer-Encoding: chunked\r\n" + length + "\r\n", chunked), {400}},
        {"a coding other than chunked", request(post, "Transfer-Encoding: gzip\r\n", hidden), {400}},
        {"a length that is not a number", request(post, "Content-Length: 0x10\r\n", hidden), {400}},
        {"a GET's body",
         request("GET /health HTTP/1.1", "Content-Length: " + std::to_string(hidden.size()) + "\r\n", hidden) + closing,
         {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Events();
        Connection connection("127.0.0.9", Port());
        ASSERT_TRUE(connection.Send(c.bytes));
        const std::string replies = connection.ReadAll(3000);
        EXPECT_EQ(StatusesOf(replies), c.statuses) << replies;
        EXPECT_TRUE(connection.ClosedByServer());
        EXPECT_EQ(Events(), before);
    }
}

TEST_F(ServerLimits, ADeviceIdIsTakenOnlyAsText)
{
    // Header values arrive percent-decoded: "ab%00cd" would be "ab", NUL, "cd".
    const std::string body = R"({"device":"android"})" + std::string(4, '\0');
    const auto login = [&](const std::string& udid) {
        Connection connection("127.0.0.11", Port());
        connection.Send(
            Post("/login", body, {"deviceudid: " + udid, "Content-Length: " + std::to_string(body.size())}));
        return connection.ReadAll();
    };
    for (const char* udid : {"ab%00cd", "ab%FFcd", "%00"}) EXPECT_EQ(StatusOf(login(udid)), 400) << udid;
    const std::string first = login("ab");
    EXPECT_EQ(StatusOf(first), 200);
    EXPECT_EQ(StatusOf(login("ab%00cd")), 400) << "not the player of \"ab\"";
}

TEST_F(ServerLimits, AReportFloodFromOneDeviceIsAnswered429UntilTheNextHour)
{
    const std::string big = LongFrame(Payload("flood|", 1'000'000));
    const auto post = [&](const char* source, const std::string& device) {
        Connection connection(source, Port());
        if (!connection.Send(
                Post("/event", big, {"Content-Length: " + std::to_string(big.size()), "deviceudid: " + device})))
            return -1;
        return StatusOf(connection.ReadAll());
    };
    const size_t before = Events();
    int accepted = 0;
    while (accepted < 40 && post("127.0.0.3", "flooding-device") == 200) ++accepted;
    // 16 MiB an hour: sixteen reports of a million bytes, not the seventeenth.
    EXPECT_EQ(accepted, 16);
    EXPECT_EQ(Events(), before + 16);
    {
        Connection connection("127.0.0.3", Port());
        ASSERT_TRUE(
            connection.Send(Post("/event", ShortFrame("small"), {"Content-Length: 9", "deviceudid: flooding-device"})));
        const std::string reply = connection.ReadAll();
        EXPECT_EQ(StatusOf(reply), 200) << "a small report still fits: " << reply;
    }
    const std::string refused = [&] {
        Connection connection("127.0.0.3", Port());
        connection.Send(
            Post("/event", big, {"Content-Length: " + std::to_string(big.size()), "deviceudid: flooding-device"}));
        return connection.ReadAll();
    }();
    EXPECT_EQ(StatusOf(refused), 429);
    EXPECT_NE(refused.find("Retry-After: "), std::string::npos);
    EXPECT_EQ(post("127.0.0.3", "another-device"), 200) << "another device behind the same address is not held back";

    RedClient clock(Port());
    ASSERT_TRUE(clock.AdvanceClock(3600));
    EXPECT_EQ(post("127.0.0.3", "flooding-device"), 200);
}

TEST_F(ServerLimits, ARequestHeadTricklingInIsCutOffAtItsDeadline)
{
    Connection connection("127.0.0.5", Port());
    // The blank line that ends a request head is left out, so the request stays incomplete.
    ASSERT_TRUE(connection.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    // One header line every half second, forty of them (twenty seconds) if the server let it.
    int sent = 0;
    // A line arrives every half second, so a timeout that starts again with each read would never
    // expire. Only a deadline for the head as a whole ends this loop early.
    for (; sent < 40 && !connection.ClosedByServer(); ++sent) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // A failed send also means that the server has closed, and it leaves `sent` below 40.
        if (!connection.Send("X-Slow-" + std::to_string(sent) + ": 1\r\n")) break;
    }
    EXPECT_LT(sent, 40) << "the connection was still open after twenty seconds";
    EXPECT_EQ(connection.ReadAll(1000).find("200 OK"), std::string::npos);
}

TEST_F(ServerLimits, SlowClientsOfOneAddressCannotHoldEveryWorker)
{
    // Three hundred connections that start a request and never finish it.
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<Connection>("127.0.0.6", Port()));
        slow.back()->Send("GET /health HTTP/1.1\r\n");
    }
    // Another client is still answered while they hang.
    Connection other("127.0.0.7", Port());
    ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    // Three seconds is the longest silence accepted, so waiting for the slow connections to time
    // out would fail the test.
    const std::string reply = other.ReadAll(3000);
    EXPECT_EQ(StatusOf(reply), 200) << reply;
    // Those above the bound of one address were turned away at once.
    int refused = 0;
    // Connections the server still holds stay silent for the 50 ms and give -1, so only those
    // answered with 503 are counted.
    for (auto& connection : slow)
        if (StatusOf(connection->ReadAll(50)) == 503) ++refused;
    // At most 128 connections of one address are kept, so at least 172 of the 300 must be refused.
    EXPECT_GE(refused, 300 - 128);
}

TEST_F(ServerLimits, SlowClientsOfManyAddressesCannotHoldTheWorkers)
{
    // Six addresses, each within its bound, hold more connections than there were ever workers:
    // half of them idle, half in the middle of a request head.
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 600; ++i) {
        const std::string source = "127.0.1." + std::to_string(1 + i % 6);
        slow.push_back(std::make_unique<Connection>(source.c_str(), Port()));
        if (i % 2) slow.back()->Send("POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
    }
    // Players on fresh connections are still answered, each at once.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Connection other("127.0.0.10", Port());
        ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(StatusOf(other.ReadAll(3000)), 200);
    }
    int open = 0;
    for (auto& connection : slow) open += connection->ClosedByServer() ? 0 : 1;
    EXPECT_EQ(open, 600) << "no slow connection had to be turned away";
}

TEST_F(ServerLimits, ABurstOfConnectionsFitsTheListenBacklog)
{
    // With the server stopped, only the kernel's queue of the listening socket takes connections.
    ASSERT_EQ(kill(server_->Pid(), SIGSTOP), 0);
    std::vector<std::unique_ptr<Connection>> burst;
    // Nobody accepts while the server is stopped, so a blocking connect would hang as soon as the
    // queue is full.
    for (int i = 0; i < 600; ++i) burst.push_back(std::make_unique<Connection>("127.0.0.8", Port(), false));
    int established = 0;
    // Until one connection is established each gets up to 2 seconds; after that 20 ms is enough,
    // which keeps the wait for the ones that don't fit to a few seconds.
    for (auto& connection : burst)
        if (connection->Established(established == 0 ? 2000 : 20)) ++established;
    // The server is resumed before the count is checked, because a stopped process could answer
    // neither the request below nor a later SIGTERM.
    kill(server_->Pid(), SIGCONT);
    EXPECT_GE(established, 512);
    // Closing the burst first lets the server drop those connections, and the request below then
    // shows that it has recovered.
    burst.clear();
    RedClient client(Port());
    EXPECT_TRUE(client.Http().Get("/health"));
}

}  // namespace
