/*
 * Serves each accepted socket from start to close on one worker thread, with time limits on
 * reading and a cap per remote address. process_and_close_socket admits the address, then loops:
 * wait for data, start the head deadline, let the library process the request through a
 * ConnectionStream. Handlers reach that stream through a thread-local pointer, so HeadRead and
 * CloseAfterReply work only on the thread serving the request.
 */
#include "HttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "RequestLog.h"

namespace mahjong::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string AddressText(const sockaddr_storage& addr, socklen_t length, int* port)
{
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "";
    if (port) *port = std::atoi(service);
    return host;
}

// Waits until `sock` is ready for `events` or `timeoutMs` passes; true when ready.
bool WaitFor(int sock, short events, int timeoutMs)
{
    // A deadline already past arrives as zero or less; poll would take a negative timeout as "wait
    // for ever".
    if (timeoutMs <= 0) return false;
    pollfd fd{sock, events, 0};
    int rc;
    do {
        rc = ::poll(&fd, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // A hang-up or socket error counts as ready, so that the following recv or send reports it.
    return rc > 0 && (fd.revents & (events | POLLHUP | POLLERR));
}

// One connection: reads through a small buffer (the library reads a request head byte by byte), each
// read bounded by the read timeout and by the deadline of the request being read.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int sock, time_t readSec, time_t readUsec, time_t writeSec, time_t writeUsec)
        : sock_(sock),
          readTimeoutMs_(static_cast<int>(readSec * 1000 + readUsec / 1000)),
          writeTimeoutMs_(static_cast<int>(writeSec * 1000 + writeUsec / 1000))
    {
    }

    static ConnectionStream*& Current()
    {
        thread_local ConnectionStream* current = nullptr;
        return current;
    }

    // Called when the first bytes are waiting, so idle time between requests does not count
    // against the head.
    void BeginRequest() { deadline_ = SteadyClock::now() + std::chrono::seconds(HttpServer::kHeadSeconds); }
    void HeadRead() { deadline_ = SteadyClock::now() + std::chrono::seconds(HttpServer::kRequestSeconds); }
    bool HasBuffered() const { return begin_ < end_; }
    void CloseAfterReply() { closeAfterReply_ = true; }
    // After a read that timed out or failed, the request was cut short: the connection cannot go on.
    bool ClosingAfterReply() const { return closeAfterReply_ || failed_; }

    bool is_readable() const override { return HasBuffered() || WaitFor(sock_, POLLIN, ReadWaitMs()); }
    bool is_writable() const override { return WaitFor(sock_, POLLOUT, writeTimeoutMs_); }

    ssize_t read(char* ptr, size_t size) override
    {
        // The socket is touched only when the buffer is empty. If 300 bytes arrive and the library
        // asks for 1, the other 299 are handed out without another system call. A timeout, an
        // error or the peer's close sets failed_, which ends the connection after this request.
        if (!HasBuffered()) {
            if (!WaitFor(sock_, POLLIN, ReadWaitMs())) {
                failed_ = true;
                return -1;
            }
            ssize_t n;
            do {
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                failed_ = true;
                return n;
            }
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE that could end the process. Fewer bytes than asked may be sent; the count
            // tells the caller.
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) ip = AddressText(addr, length, &port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) ip = AddressText(addr, length, &port);
    }

    socket_t socket() const override { return sock_; }

private:
    // The read timeout, cut short by the deadline of the request being read.
    int ReadWaitMs() const
    {
        // With a read timeout of 5000 ms and 1200 ms left, the wait is 1200 ms. Past the deadline
        // the result is not positive and WaitFor gives up at once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now()).count();
        return static_cast<int>(std::min<int64_t>(readTimeoutMs_, left));
    }

    int sock_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
    SteadyClock::time_point deadline_ = SteadyClock::now();
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
    bool closeAfterReply_ = false;
    bool failed_ = false;
};

}  // namespace

HttpServer::HttpServer()
{
    // A connection occupies its worker even while idle. One address at its limit of 128 therefore
    // leaves 128 of the 256 workers for others.
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

void HttpServer::HeadRead()
{
    if (ConnectionStream* stream = ConnectionStream::Current()) stream->HeadRead();
}

void HttpServer::CloseAfterReply()
{
    if (ConnectionStream* stream = ConnectionStream::Current()) stream->CloseAfterReply();
}

bool HttpServer::Bind(const std::string& host, int port)
{
    if (!bind_to_port(host, port)) return false;
    WidenBacklog();
    return true;
}

int HttpServer::BindAnyPort(const std::string& host)
{
    const int port = bind_to_any_port(host);
    if (port > 0) WidenBacklog();
    return port;
}

// The library listens with a backlog of 5, which drops connections of a burst of clients; listening
// again on the bound socket only changes the backlog.
void HttpServer::WidenBacklog()
{
    ::listen(svr_sock_, kBacklog);
}

bool HttpServer::Admit(const std::string& address)
{
    std::lock_guard lock(connectionsMutex_);
    // Creates a zero count for a new address. A refusal leaves no stray entry, since the count is
    // then already at the limit.
    int& open = connections_[address];
    if (open >= kConnectionsPerAddress) return false;
    ++open;
    return true;
}

// Must be called once for each successful Admit. Erasing at zero keeps the map to addresses with
// open connections.
void HttpServer::Release(const std::string& address)
{
    std::lock_guard lock(connectionsMutex_);
    const auto found = connections_.find(address);
    if (found != connections_.end() && --found->second <= 0) connections_.erase(found);
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ConnectionStream stream(sock, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_);
    std::string address;
    int port = 0;
    stream.get_remote_ip_and_port(address, port);
    bool served = false;
    if (!Admit(address)) {
        RequestLog::Message(
            fmt::format("refused a connection from {}: {} already open", address, kConnectionsPerAddress));
        static constexpr char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 29\r\n"
            "Connection: close\r\n\r\ntoo many connections, retry\r\n";
        // The size less one leaves out the terminating zero of the array. No request is read
        // first, and Release is not called because nothing was counted.
        stream.write(kBusy, sizeof kBusy - 1);
    } else {
        ConnectionStream::Current() = &stream;
        size_t left = keep_alive_max_count_;
        const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        while (left > 0 && svr_sock_ != INVALID_SOCKET) {
            // Between requests, wait for the next one in short steps, so that stopping the server ends
            // idle connections at once.
            bool ready = stream.HasBuffered();
            // Bytes of a next request already in the buffer skip the wait, since poll cannot see
            // them. A 120 ms limit is waited as 50, 50 and 20.
            for (int waited = 0; !ready && waited < keepAliveMs && svr_sock_ != INVALID_SOCKET; waited += 50)
                ready = WaitFor(sock, POLLIN, std::min(50, keepAliveMs - waited));
            if (!ready) break;
            stream.BeginRequest();
            bool closed = false;
            // The second argument marks the last request allowed on this connection, so the
            // library can announce the close in its reply.
            served = process_request(stream, left == 1, closed, nullptr);
            // After a cut-short request or an unread body, leftover bytes would be taken for the
            // next request, so the connection must end.
            if (!served || closed || stream.ClosingAfterReply()) break;
            --left;
        }
        // The stream is a local and the worker thread is reused, so the pointer must not outlive
        // this call.
        ConnectionStream::Current() = nullptr;
        Release(address);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace mahjong::server
