/*
 * Runs an HTTP server in which one libevent loop thread does the socket work and a pool of workers
 * computes the replies. Bytes read from a connection gather in its buffer until a request is
 * framed; Dispatch moves them to a worker, which runs the HTTP library against an in-memory stream
 * and queues an Answer. The worker then wakes the loop, where Deliver writes the reply and Written
 * starts the next request or closes. Connections belong to the loop thread alone; the answer queue
 * is shared under a mutex. Bind has to succeed before Serve, which blocks until Stop has drained
 * the requests in progress.
 */
#include "HttpServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/bufferevent_ssl.h>
#include <event2/event.h>
#include <event2/thread.h>
#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "RequestFraming.h"
#include "RequestLog.h"

namespace mahjong::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
// How long a connection closed after its reply goes on reading (and dropping) what the client still
// sends, so that unread bytes do not reset the connection before the client has read the reply.
constexpr auto kLinger = std::chrono::seconds(2);
// How long Stop() waits for the requests being answered.
constexpr int kDrainSeconds = 5;

// How the bytes of a request handed to a worker end.
enum Ending : int {
    kWhole,   // the request is complete: reading past it finds the end
    kClosed,  // the client stopped sending: reading past it finds the end of the connection
    kCut,     // cut short (time-out, too large): reading past it fails
};

// The numeric flags make getnameinfo format the address without a DNS lookup, which would stall
// the loop thread. On failure the result is "" and `port` keeps its old value.
std::string AddressText(const sockaddr* addr, socklen_t length, int& port)
{
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (getnameinfo(addr, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "";
    port = std::atoi(service);
    return host;
}

// A complete plain-text reply for connections and requests the loop turns away itself, without a
// worker or the HTTP library. Content-Length counts only the text, and the header announces the
// close that follows.
std::string CannedReply(int status, const std::string& text)
{
    const char* reason = status == 400 ? "Bad Request" : status == 503 ? "Service Unavailable" : "Error";
    return fmt::format(
        "HTTP/1.1 {} {}\r\nConnection: close\r\nContent-Length: {}\r\nContent-Type: text/plain; "
        "charset=utf-8\r\n\r\n{}",
        status, reason, text.size(), text);
}

// A time already past becomes zero, so a timer set with it fires at once instead of getting a
// negative wait. For example, 2.5 s is 2'500'000 us and becomes 2 s and 500'000 us.
timeval ToTimeval(std::chrono::steady_clock::duration d)
{
    const auto us = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    return timeval{static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000)};
}

// One framed request as the HTTP library reads it, and the reply it writes, in memory: a worker
// never waits on a socket.
class BufferedStream final : public httplib::Stream {
public:
    BufferedStream(std::string request, Ending ending, bool continueSent, std::string remote, int remotePort,
                   std::string local, int localPort)
        : in_(std::move(request)),
          ending_(ending),
          skipContinue_(continueSent),
          remote_(std::move(remote)),
          local_(std::move(local)),
          remotePort_(remotePort),
          localPort_(localPort)
    {
    }

    // The stream of the request this worker thread is answering, or null between requests. It is
    // returned by reference so that Dispatch can set and clear it, and it lets the static
    // HttpServer::CloseAfterReply find the right connection without being given one.
    static BufferedStream*& Current()
    {
        thread_local BufferedStream* current = nullptr;
        return current;
    }

    void CloseAfterReply() { closeAfterReply_ = true; }
    // The connection cannot go on: the route asked so, or the library read past a request cut short.
    bool Closing() const { return closeAfterReply_ || failed_; }
    std::string TakeOutput() { return std::move(out_); }

    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override
    {
        // Both complete and client-ended requests report a plain end (0) here. Only a cut request
        // reports an error, and recording it in failed_ makes Closing() true, since nothing after
        // a partly read request could be framed reliably.
        if (at_ == in_.size()) {
            if (ending_ != kCut) return 0;
            failed_ = true;
            return -1;
        }
        const size_t n = std::min(size, in_.size() - at_);
        std::memcpy(ptr, in_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        // The loop already told the client to go on with its body; the library's own word is not repeated.
        if (skipContinue_ && out_.empty() && std::string_view(ptr, size) == kContinue) {
            skipContinue_ = false;
            return static_cast<ssize_t>(size);
        }
        // Output only gathers here; the loop sends it after the worker has finished, so a slow
        // client never holds a worker.
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = remote_;
        port = remotePort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = local_;
        port = localPort_;
    }
    // There is no descriptor to give out: the real socket belongs to the loop thread's
    // bufferevent.
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string in_;
    // Next byte of in_ to read; never greater than in_.size().
    size_t at_ = 0;
    Ending ending_;
    bool skipContinue_;
    std::string remote_, local_;
    int remotePort_, localPort_;
    std::string out_;
    bool closeAfterReply_ = false;
    bool failed_ = false;
};

// Reports the oldest queued error and drops the rest, because OpenSSL's queue is per thread and
// leftovers would be blamed on a later call.
std::string OpenSslError()
{
    const unsigned long code = ERR_get_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

}  // namespace

// One client connection; lives on the loop thread. While a worker answers its request (Busy) and its
// reply goes out (Writing), nothing more is read from it: pipelined requests wait in the kernel.
struct HttpServer::Connection {
    // Idle waits for a first byte, Head for the end of the headers and Body for the rest of the
    // request. Busy means a worker has it, Writing that a reply is going out, and Linger that the
    // reply is sent and input is being discarded. A kept connection goes from Writing back to
    // Idle. Advance acts only in the first three phases, so at most one request per connection is
    // with a worker.
    enum class Phase { Idle, Head, Body, Busy, Writing, Linger };

    HttpServer* server = nullptr;
    uint64_t id = 0;
    bufferevent* bev = nullptr;
    event* timer = nullptr;
    std::string address, localAddress;
    int port = 0, localPort = 0;
    std::string in;  // bytes read and not yet handed to a worker
    Phase phase = Phase::Idle;
    SteadyClock::time_point deadline;  // of the phase: idle, head, whole request, linger
    // Time of the last bytes received; together with the read timeout it limits silence within a
    // request, while `deadline` limits the phase as a whole.
    SteadyClock::time_point lastRead;
    size_t served = 0;
    // Whether this request already got its "100 Continue"; Written resets it for the next one.
    bool continueSent = false;
    bool closeAfterWrite = false;
};

// A worker's reply for the loop to write.
struct HttpServer::Answer {
    // An id rather than a pointer, because the connection may be closed while the worker runs; ids
    // come from a counter, so a late answer does not reach a newer connection.
    uint64_t id = 0;
    std::string output;
    bool close = false;
};

HttpServer::HttpServer()
{
    // libevent's locking has to be switched on before the base is created, otherwise the base has
    // no locks and event_active from a worker or from Stop() would race with the loop.
    static std::once_flag threadsReady;
    std::call_once(threadsReady, [] { evthread_use_pthreads(); });
    base_ = event_base_new();
    if (!base_) throw std::runtime_error("cannot create the event loop");
    // wake_ and stop_ watch no descriptor and have no timeout: they run only when event_active is
    // called, which is how other threads get work done on the loop thread.
    wake_ = event_new(
        base_, -1, 0, [](evutil_socket_t, short, void* arg) { static_cast<HttpServer*>(arg)->Deliver(); }, this);
    stop_ = event_new(
        base_, -1, 0, [](evutil_socket_t, short, void* arg) { static_cast<HttpServer*>(arg)->BeginStop(); }, this);
    acceptPause_ = evtimer_new(
        base_,
        [](evutil_socket_t, short, void* arg) {
            auto* self = static_cast<HttpServer*>(arg);
            if (!self->stopping_) event_add(self->acceptEvent_, nullptr);
        },
        this);
    // Ends the loop even if requests are still unanswered; BeginStop starts this timer.
    drainLimit_ = evtimer_new(
        base_, [](evutil_socket_t, short, void* arg) { event_base_loopbreak(static_cast<HttpServer*>(arg)->base_); },
        this);
}

HttpServer::~HttpServer()
{
    while (!connections_.empty()) Close(*connections_.begin()->second);
    if (base_) event_base_loop(base_, EVLOOP_NONBLOCK);  // the freed connections' deferred callbacks
    // Events refer to their base, so they are freed before it.
    for (event* e : {acceptEvent_, acceptPause_, wake_, stop_, drainLimit_})
        if (e) event_free(e);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (base_) event_base_free(base_);
    if (tls_) SSL_CTX_free(tls_);
}

void HttpServer::UseTls(const std::string& certFile, const std::string& keyFile)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) throw std::runtime_error("cannot set up TLS: " + OpenSslError());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    std::string error;
    // The new context is completed and checked before it replaces tls_, so a bad file throws and
    // leaves the earlier context in use. The mismatch test only peeks at the error queue, which
    // keeps the error there for OpenSslError in the other case.
    if (SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1)
        error = fmt::format("cannot use the certificate {}: {}", certFile, OpenSslError());
    else if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
             SSL_CTX_check_private_key(context) != 1)
        error = ERR_GET_REASON(ERR_peek_last_error()) == X509_R_KEY_VALUES_MISMATCH
                    ? fmt::format("the key {} does not belong to the certificate {}", keyFile, certFile)
                    : fmt::format("cannot use the private key {}: {}", keyFile, OpenSslError());
    if (!error.empty()) {
        ERR_clear_error();
        SSL_CTX_free(context);
        throw std::runtime_error(error);
    }
    if (tls_) SSL_CTX_free(tls_);
    tls_ = context;
}

bool HttpServer::Bind(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        errno = EADDRNOTAVAIL;
        return false;
    }
    // The addresses are tried in order until one listens. The last failure is kept aside because
    // close and freeaddrinfo may change errno, which callers read after a false result.
    int error = EADDRNOTAVAIL;
    for (const addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // Quick restarts only: SO_REUSEPORT would let a second server share a port already served.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0) {
            listenFd_ = fd;
        } else {
            error = errno;
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (listenFd_ < 0) errno = error;
    return listenFd_ >= 0;
}

int HttpServer::BindAnyPort(const std::string& host)
{
    // Port 0 lets the kernel choose a free port, so the real number has to be read back from the
    // socket.
    if (!Bind(host, 0)) return -1;
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return -1;
    int port = 0;
    AddressText(reinterpret_cast<sockaddr*>(&addr), length, port);
    return port;
}

bool HttpServer::Serve()
{
    if (listenFd_ < 0) return false;
    // Each connection takes a descriptor; keep some for the database and the log.
    rlimit limit{};
    // A soft limit of 1024 descriptors allows up to 960 connections, still capped by
    // kMaxConnections. Raising the limit to at least 128 before subtracting 64 keeps the unsigned
    // result from wrapping around, so a limit of 50 gives 64.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        maxConnections_ =
            static_cast<int>(std::min<rlim_t>(kMaxConnections, std::max<rlim_t>(limit.rlim_cur, 128) - 64));
    workers_ = std::make_unique<httplib::ThreadPool>(kWorkers);
    acceptEvent_ = event_new(
        base_, listenFd_, EV_READ | EV_PERSIST,
        [](evutil_socket_t, short, void* arg) { static_cast<HttpServer*>(arg)->Accept(); }, this);
    event_add(acceptEvent_, nullptr);
    running_ = true;
    event_base_dispatch(base_);
    running_ = false;
    while (!connections_.empty()) Close(*connections_.begin()->second);
    // A connection freed while one of its deferred callbacks was pending is released only when that
    // callback has run: one more pass of the loop runs them, so nothing is left behind.
    event_base_loop(base_, EVLOOP_NONBLOCK);
    // Shutdown joins the workers, which may still queue answers while they finish. Those answers
    // have no connection left to go to, so the queue is emptied only afterwards.
    workers_->shutdown();
    workers_.reset();
    std::lock_guard lock(answersMutex_);
    answers_.clear();
    return true;
}

void HttpServer::Stop()
{
    // Only marks the event active and returns; the stopping itself happens in BeginStop on the
    // loop thread, which owns the connections.
    event_active(stop_, 0, 0);
}

void HttpServer::CloseAfterReply()
{
    // Works only when called on the worker thread during a request; anywhere else Current() is
    // null and the call does nothing.
    if (BufferedStream* stream = BufferedStream::Current()) stream->CloseAfterReply();
}

void HttpServer::BeginStop()
{
    if (stopping_) return;
    stopping_ = true;
    // The accept event goes before its descriptor is closed, so the loop never watches a closed or
    // reused number. The pause timer goes too, as it exists to re-add that event.
    if (acceptEvent_) event_del(acceptEvent_);
    event_del(acceptPause_);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    // Ids are collected first because Close erases from connections_, which would invalidate the
    // loop's iterator. Busy and Writing connections stay, to finish their reply within
    // kDrainSeconds.
    std::vector<uint64_t> waiting;
    for (const auto& [id, c] : connections_)
        if (c->phase != Connection::Phase::Busy && c->phase != Connection::Phase::Writing) waiting.push_back(id);
    for (uint64_t id : waiting) Close(*connections_.at(id));
    const timeval limit{kDrainSeconds, 0};
    evtimer_add(drainLimit_, &limit);
    // With nothing in progress the loop ends now rather than at the drain limit.
    CheckDrained();
}

void HttpServer::CheckDrained()
{
    if (stopping_ && connections_.empty()) event_base_loopbreak(base_);
}

void HttpServer::Accept()
{
    // The limit per pass lets existing connections have their turn during a rush. Clients still
    // waiting keep the listening socket readable, so the event fires again.
    for (int n = 0; n < 256; ++n) {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        const int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Admit(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: waiting clients stay in the backlog until some close.
            RequestLog::Message(fmt::format("cannot accept connections for now: {}", std::strerror(errno)));
            // The waiting clients would keep the socket readable and make the loop spin, so
            // accepting is off until acceptPause_ turns it on again after 100 ms.
            event_del(acceptEvent_);
            const timeval pause{0, 100'000};
            evtimer_add(acceptPause_, &pause);
        }
        return;
    }
}

void HttpServer::Admit(int fd)
{
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>();
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        c->address = AddressText(reinterpret_cast<sockaddr*>(&addr), length, c->port);
    length = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        c->localAddress = AddressText(reinterpret_cast<sockaddr*>(&addr), length, c->localPort);

    // The count for this address is raised only once the connection is set up, so the early
    // returns below have nothing to undo; Close lowers it again.
    const auto open = perAddress_.find(c->address);
    const int fromAddress = open == perAddress_.end() ? 0 : open->second;
    if (fromAddress >= kConnectionsPerAddress || static_cast<int>(connections_.size()) >= maxConnections_) {
        RequestLog::Message(
            fromAddress >= kConnectionsPerAddress
                ? fmt::format("refused a connection from {}: {} already open", c->address, kConnectionsPerAddress)
                : fmt::format("refused a connection from {}: {} connections open", c->address, connections_.size()));
        const std::string busy = CannedReply(503, "too many connections, retry\r\n");
        // A single non-blocking attempt whose outcome is ignored: the loop does not wait for a
        // client it turns away.
        [[maybe_unused]] const ssize_t sent = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        return;
    }

    // Callbacks are deferred to the loop, so none runs inside a call of ours that writes.
    constexpr int kOptions = BEV_OPT_CLOSE_ON_FREE | BEV_OPT_DEFER_CALLBACKS;
    if (tls_) {
        SSL* ssl = SSL_new(tls_);
        c->bev = ssl ? bufferevent_openssl_socket_new(base_, fd, ssl, BUFFEREVENT_SSL_ACCEPTING, kOptions) : nullptr;
        // Many clients drop the TCP connection without TLS's closing message. This reports that as
        // an ordinary end of stream rather than an error, so Ended can still answer what was
        // received.
        if (c->bev) bufferevent_openssl_set_allow_dirty_shutdown(c->bev, 1);
        if (ssl && !c->bev) SSL_free(ssl);
    } else {
        c->bev = bufferevent_socket_new(base_, fd, kOptions);
    }
    if (!c->bev) {
        ::close(fd);
        return;
    }
    c->server = this;
    c->id = nextId_++;
    static constexpr auto Of = [](void* arg) { return static_cast<Connection*>(arg); };
    // The callbacks keep the raw address of the Connection. It stays valid when the unique_ptr
    // moves into connections_ below, because only the pointer moves, not the object.
    c->timer = evtimer_new(
        base_, [](evutil_socket_t, short, void* arg) { Of(arg)->server->Expired(*Of(arg)); }, c.get());
    bufferevent_setcb(
        c->bev, [](bufferevent*, void* arg) { Of(arg)->server->Read(*Of(arg)); },
        [](bufferevent*, void* arg) { Of(arg)->server->Written(*Of(arg)); },
        [](bufferevent*, short events, void* arg) {
            Connection& c = *Of(arg);
            if (events & BEV_EVENT_EOF)
                c.server->Ended(c, true);
            else if (events & (BEV_EVENT_ERROR | BEV_EVENT_TIMEOUT))
                c.server->Ended(c, false);
        },
        c.get());
    // Only writing gets a bufferevent timeout: a client that stops taking its reply ends up in
    // Ended. Waiting for input is limited by the connection's own timer, which knows the phase.
    const timeval writeTimeout{write_timeout_sec_, static_cast<suseconds_t>(write_timeout_usec_)};
    bufferevent_set_timeouts(c->bev, nullptr, &writeTimeout);
    bufferevent_enable(c->bev, EV_READ | EV_WRITE);
    c->deadline = SteadyClock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    ++perAddress_[c->address];
    Connection& added = *c;
    connections_.emplace(c->id, std::move(c));
    ArmTimer(added);
}

void HttpServer::Read(Connection& c)
{
    evbuffer* input = bufferevent_get_input(c.bev);
    const size_t n = evbuffer_get_length(input);
    // Discarded input touches neither lastRead nor the timer, so a client that keeps sending
    // cannot prolong the linger.
    if (c.phase == Connection::Phase::Linger) {
        evbuffer_drain(input, n);
        return;
    }
    const size_t old = c.in.size();
    // Appends, because a request may arrive in many pieces and a pipelined one may already be
    // waiting in c.in. During Busy or Writing the bytes are just kept, as Advance returns at once.
    c.in.resize(old + n);
    evbuffer_remove(input, c.in.data() + old, n);
    c.lastRead = SteadyClock::now();
    Advance(c);
}

// Moves a connection as far as its buffered bytes allow. It runs after each read and again after a
// reply, and ends by handing over the request, refusing it or arming the timer for more input.
void HttpServer::Advance(Connection& c)
{
    using Phase = Connection::Phase;
    if (c.phase != Phase::Idle && c.phase != Phase::Head && c.phase != Phase::Body) return;
    if (c.in.empty()) return ArmTimer(c);
    const auto now = SteadyClock::now();
    if (c.phase == Phase::Idle) {
        c.phase = Phase::Head;
        c.deadline = now + std::chrono::seconds(kHeadSeconds);
        // A pipelined request may have been read long ago, while the previous one was being
        // answered; restarting the clock keeps it from timing out immediately.
        c.lastRead = now;
    }
    const RequestFraming::Result framing = RequestFraming::Frame(c.in, payload_max_length_);
    switch (framing.state) {
        case RequestFraming::State::Complete:
            return Dispatch(c, framing.end, kWhole, false);
        case RequestFraming::State::Refused:
            return Refuse(c, framing.status, framing.reason);
        case RequestFraming::State::TooLarge:
            // The library answers 413 (or 400 for a head that never ends) from what it has.
            return Dispatch(c, c.in.size(), kCut, true);
        case RequestFraming::State::NeedMore:
            break;
    }
    // The phase test makes this step run once per request, so later pieces of the body neither
    // extend the deadline nor send a second "100 Continue".
    if (framing.headBytes > 0 && c.phase == Phase::Head) {
        c.phase = Phase::Body;
        c.deadline = now + std::chrono::seconds(kRequestSeconds);
        if (framing.expectContinue && !c.continueSent) {
            bufferevent_write(c.bev, kContinue, sizeof kContinue - 1);
            c.continueSent = true;
        }
    }
    ArmTimer(c);
}

// Hands the first `bytes` of the buffer to a worker and stops reading and timing until the reply
// is out. What follows them stays in c.in as the start of the next request, unless the connection
// is to close.
void HttpServer::Dispatch(Connection& c, size_t bytes, int ending, bool closeAfter)
{
    c.phase = Connection::Phase::Busy;
    evtimer_del(c.timer);
    bufferevent_disable(c.bev, EV_READ);
    std::string request = c.in.substr(0, bytes);
    c.in.erase(0, bytes);
    if (closeAfter) c.in.clear();
    // The current request counts as well: with a maximum of 5, the request that finds served == 4
    // is the last.
    const bool last = c.served + 1 >= keep_alive_max_count_;
    // The job copies all it needs instead of referring to the connection, which the loop may
    // destroy at any moment. The buffer is moved in, hence the mutable lambda.
    workers_->enqueue([this, id = c.id, request = std::move(request), ending, closeAfter, last,
                       continueSent = c.continueSent, remote = c.address, remotePort = c.port, local = c.localAddress,
                       localPort = c.localPort]() mutable {
        BufferedStream stream(std::move(request), static_cast<Ending>(ending), continueSent, remote, remotePort, local,
                              localPort);
        BufferedStream::Current() = &stream;
        bool closed = false;
        const bool served = process_request(stream, last, closed, nullptr);
        // Cleared while the stream still exists: it is a local of this job, and the thread goes on
        // to other requests.
        BufferedStream::Current() = nullptr;
        Answer answer{id, stream.TakeOutput(), closeAfter || ending != kWhole || closed || !served || stream.Closing()};
        {
            std::lock_guard lock(answersMutex_);
            answers_.push_back(std::move(answer));
        }
        // Activated after the push, so the loop finds the answer when it wakes.
        event_active(wake_, 0, 0);
    });
}

void HttpServer::Deliver()
{
    std::vector<Answer> ready;
    {
        std::lock_guard lock(answersMutex_);
        // Takes all queued answers at once, since several activations may be merged into one
        // callback. Swapping also keeps the lock short, so workers do not wait while replies are
        // being written.
        ready.swap(answers_);
    }
    for (Answer& answer : ready) {
        const auto found = connections_.find(answer.id);
        if (found == connections_.end()) continue;  // the client went away meanwhile
        Connection& c = *found->second;
        ++c.served;
        // No output means there is nothing to send, and Written would not be called for it, so the
        // connection is closed here.
        if (answer.output.empty()) {
            Close(c);
            continue;
        }
        c.phase = Connection::Phase::Writing;
        c.closeAfterWrite = answer.close;
        bufferevent_write(c.bev, answer.output.data(), answer.output.size());
    }
}

void HttpServer::Written(Connection& c)
{
    // The library also reports an empty output it found earlier; only a reply fully sent counts.
    if (c.phase != Connection::Phase::Writing || evbuffer_get_length(bufferevent_get_output(c.bev)) > 0) return;
    if (stopping_) {
        Close(c);
        return CheckDrained();
    }
    if (c.closeAfterWrite) return Linger(c);
    c.phase = Connection::Phase::Idle;
    c.continueSent = false;
    c.deadline = SteadyClock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    bufferevent_enable(c.bev, EV_READ);
    // The next request may already be complete in c.in, in which case no further read event would
    // announce it. With an empty buffer this just starts the idle timer.
    Advance(c);
}

void HttpServer::Refuse(Connection& c, int status, const std::string& reason)
{
    RequestLog::Message(fmt::format("refused a request from {}:{}: {}", c.address, c.port, reason));
    c.phase = Connection::Phase::Writing;
    c.closeAfterWrite = true;
    // Where the next request would start is not known after a refusal, so the buffered bytes are
    // dropped and the connection closes after the reply.
    c.in.clear();
    evtimer_del(c.timer);
    bufferevent_disable(c.bev, EV_READ);
    const std::string reply = CannedReply(status, reason + "\n");
    bufferevent_write(c.bev, reply.data(), reply.size());
}

void HttpServer::Linger(Connection& c)
{
    // TLS has no half-close: the client waits for the end of the connection, which freeing it sends.
    if (tls_) return Close(c);
    // Closing only the sending side tells the client the reply is complete while its remaining
    // bytes are still read. The connection ends when the client closes or kLinger has passed,
    // whichever comes first.
    c.phase = Connection::Phase::Linger;
    c.in.clear();
    ::shutdown(bufferevent_getfd(c.bev), SHUT_WR);
    c.deadline = SteadyClock::now() + kLinger;
    bufferevent_enable(c.bev, EV_READ);
    ArmTimer(c);
}

void HttpServer::Expired(Connection& c)
{
    using Phase = Connection::Phase;
    switch (c.phase) {
        case Phase::Head:
        case Phase::Body:
            // Too slow: the library answers what arrived (400 for a request cut short).
            return Dispatch(c, c.in.size(), kCut, true);
        case Phase::Idle:
        case Phase::Linger:
            return Close(c);
        // Dispatch and Refuse delete the timer on entering these phases; a stalled write is left
        // to the bufferevent's timeout.
        case Phase::Busy:
        case Phase::Writing:
            return;
    }
}

void HttpServer::Ended(Connection& c, bool eof)
{
    using Phase = Connection::Phase;
    // A client that stops sending in the middle of a request still gets the answer to what it sent
    // (a body without a length runs to this end).
    if (eof && (c.phase == Phase::Head || c.phase == Phase::Body)) return Dispatch(c, c.in.size(), kClosed, true);
    // Closing during Busy does not stop the worker: Deliver finds no connection for its answer and
    // drops it. When stopping, this may have been the last connection, hence the check.
    Close(c);
    CheckDrained();
}

void HttpServer::ArmTimer(Connection& c)
{
    using Phase = Connection::Phase;
    // Within a request the earlier limit wins: with 20 s left for the phase, a 5 s read timeout
    // and the last bytes 2 s ago, the timer is set to 3 s. Adding a pending timer again replaces
    // its time.
    auto due = c.deadline;
    if (c.phase == Phase::Head || c.phase == Phase::Body)
        due = std::min(
            due, c.lastRead + std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_));
    const timeval wait = ToTimeval(due - SteadyClock::now());
    evtimer_add(c.timer, &wait);
}

// Releases the connection and everything it owns; freeing the bufferevent also closes the socket.
// The erase comes last because it destroys `c`, so callers must not touch the connection
// afterwards. Addresses whose count reaches zero are removed, so the map holds only those with
// open connections.
void HttpServer::Close(Connection& c)
{
    const auto open = perAddress_.find(c.address);
    if (open != perAddress_.end() && --open->second <= 0) perAddress_.erase(open);
    bufferevent_free(c.bev);
    event_free(c.timer);
    connections_.erase(c.id);
}

}  // namespace mahjong::server
