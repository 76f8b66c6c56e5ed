#include "engine/HttpClient.h"

// httplib is large and pulls in OpenSSL: this is the one unit of the game that includes it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpWire.h"
#include "engine/Log.h"
#include "engine/ThreadPool.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait on a socket or on the name lookup before the shut-down flag is looked at
// again; Shutdown also wakes sockets at once, this bounds what it cannot reach.
constexpr int PollMs = 50;
constexpr const char* ShutDownText = "HTTP client shut down";

std::atomic<bool> shutDown{false};
std::atomic<long> defaultConnectMs{0};
std::atomic<long> defaultTotalMs{0};

// Why an exchange was cut short by the client itself.
enum class Cut { None, Deadline, ShutDown };

// One running exchange: its deadline, why it was cut, and the sockets it opened so that Shutdown
// can wake them wherever they wait, the connect and the TLS handshake included.
class Transfer {
public:
    explicit Transfer(Clock::time_point deadline) : deadline_(deadline)
    {
        std::lock_guard lock(RegistryMutex());
        Registry().insert(this);
    }
    ~Transfer()
    {
        {
            std::lock_guard lock(RegistryMutex());
            Registry().erase(this);
        }
        for (int fd : sockets_) ::close(fd);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    Clock::time_point Deadline() const { return deadline_; }
    Cut CutReason() const { return cut_.load(); }
    void MarkCut(Cut why)
    {
        Cut none = Cut::None;
        cut_.compare_exchange_strong(none, why);
    }

    // Called for every socket the exchange creates, before it connects. The copy keeps the
    // socket (and its number) ours until the exchange ends, so shutting it down from another
    // thread can never hit a socket that was closed and reused meanwhile.
    void Adopt(int fd)
    {
        std::lock_guard lock(RegistryMutex());
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0) sockets_.push_back(copy);
        if (shutDown.load()) {
            MarkCut(Cut::ShutDown);
            ::shutdown(fd, SHUT_RDWR);
        }
    }

    // Wakes every socket of every running exchange (Shutdown).
    static void CutAll()
    {
        std::lock_guard lock(RegistryMutex());
        for (Transfer* t : Registry()) {
            t->MarkCut(Cut::ShutDown);
            for (int fd : t->sockets_) ::shutdown(fd, SHUT_RDWR);
        }
    }

    // Milliseconds left before the deadline; 0 when it passed or the client was shut down (and
    // the cut is recorded).
    int MsLeft()
    {
        if (shutDown.load()) MarkCut(Cut::ShutDown);
        if (cut_.load() != Cut::None) return 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) {
            MarkCut(Cut::Deadline);
            return 0;
        }
        return static_cast<int>(std::min<long long>(left, 1 << 30));
    }

private:
    static std::mutex& RegistryMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<Transfer*>& Registry()
    {
        static std::set<Transfer*> registry;
        return registry;
    }

    const Clock::time_point deadline_;
    std::atomic<Cut> cut_{Cut::None};
    std::vector<int> sockets_;  // guarded by the registry mutex
};

// Waits until `fd` is ready for `events`; false when the exchange's deadline passed or the client
// was shut down first (the transfer records which).
bool WaitReady(Transfer& transfer, int fd, short events)
{
    for (;;) {
        const int left = transfer.MsLeft();
        if (left == 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, std::min(left, PollMs));
        if (n > 0) return true;  // errors and hang-ups show up in the read or write that follows
        if (n < 0 && errno != EINTR) return false;
    }
}

// The socket stream of one exchange: every read and write waits within the exchange's deadline
// and ends when the client is shut down, which httplib's own streams cannot do. Its first write,
// httplib's request head, is replaced by the game's own head (see BuildHead).
class ExchangeStream final : public httplib::Stream {
public:
    ExchangeStream(Transfer& transfer, int fd, SSL* ssl, std::string head)
        : transfer_(transfer), fd_(fd), ssl_(ssl), head_(std::move(head))
    {
        if (ssl_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }

    bool is_readable() const override { return used_ < buffered_ || (ssl_ && SSL_pending(ssl_) > 0); }
    bool is_writable() const override { return WaitReady(transfer_, fd_, POLLOUT); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (used_ == buffered_) {
            const ssize_t n = Receive(buffer_, sizeof buffer_);
            if (n <= 0) return n;
            used_ = 0;
            buffered_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, buffered_ - used_);
        std::copy_n(buffer_ + used_, n, ptr);
        used_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!headSent_) {
            // httplib's head ends at the first blank line; anything after it is body.
            pending_.append(ptr, size);
            const size_t end = pending_.find("\r\n\r\n");
            if (end == std::string::npos) return static_cast<ssize_t>(size);
            const std::string body = pending_.substr(end + 4);
            pending_.clear();
            headSent_ = true;
            if (!SendAll(head_.data(), head_.size()) || !SendAll(body.data(), body.size())) return -1;
            return static_cast<ssize_t>(size);
        }
        return SendAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Endpoint(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Endpoint(false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    Transfer& transfer_;
    const int fd_;
    SSL* const ssl_;
    const std::string head_;
    bool headSent_ = false;
    std::string pending_;
    char buffer_[16 * 1024];
    size_t used_ = 0;
    size_t buffered_ = 0;

    // One read of at most `size` bytes: > 0 read, 0 the peer closed, -1 an error or a cut.
    ssize_t Receive(char* ptr, size_t size)
    {
        for (;;) {
            if (!ssl_) {
                if (!WaitReady(transfer_, fd_, POLLIN)) return -1;
                const ssize_t n = ::recv(fd_, ptr, size, MSG_DONTWAIT);
                if (n >= 0) return n;
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
                continue;
            }
            ERR_clear_error();
            const int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            if (n > 0) return n;
            const int error = SSL_get_error(ssl_, n);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                if (!WaitReady(transfer_, fd_, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) return -1;
                continue;
            }
            // A peer that closes without the TLS goodbye ends the reply as a plain close would;
            // the reply's own framing still tells a cut body from a whole one.
            if (error == SSL_ERROR_ZERO_RETURN ||
                (error == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
                return 0;
            return -1;
        }
    }

    bool SendAll(const char* ptr, size_t size)
    {
        while (size > 0) {
            ssize_t n = 0;
            if (!ssl_) {
                if (!WaitReady(transfer_, fd_, POLLOUT)) return false;
                n = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0) {
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                    return false;
                }
            } else {
                ERR_clear_error();
                const int w = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                if (w <= 0) {
                    const int error = SSL_get_error(ssl_, w);
                    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
                    if (!WaitReady(transfer_, fd_, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) return false;
                    continue;
                }
                n = w;
            }
            ptr += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void Endpoint(bool remote, std::string& ip, int& port) const
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if ((remote ? ::getpeername(fd_, raw, &length) : ::getsockname(fd_, raw, &length)) != 0) return;
        char text[NI_MAXHOST];
        char service[NI_MAXSERV];
        if (::getnameinfo(raw, length, text, sizeof text, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) ==
            0) {
            ip = text;
            port = std::atoi(service);
        }
    }
};

// httplib's client (plain or TLS) whose exchange runs over an ExchangeStream. httplib still
// connects, does the TLS handshake with its certificate and host name checks, writes the body and
// reads the reply: status line, headers, and a body of any framing.
template <class Base>
class ExchangeClient final : public Base {
public:
    ExchangeClient(const std::string& host, int port, Transfer& transfer, std::string head)
        : Base(host, port), transfer_(transfer), head_(std::move(head))
    {
    }

private:
    using typename Base::Socket;
    bool process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback) override
    {
        SSL* ssl = nullptr;
        if constexpr (std::is_same_v<Base, httplib::SSLClient>) ssl = socket.ssl;
        ExchangeStream stream(transfer_, socket.sock, ssl, head_);
        return callback(stream);
    }

    Transfer& transfer_;
    const std::string head_;
};

// Numeric addresses of `host`, looked up on a thread of its own so that a stalled name server
// holds neither the deadline nor a shut-down; the lookup itself finishes in the background.
bool Resolve(Transfer& transfer, const std::string& host, int port, Clock::time_point until,
             std::vector<std::string>& addresses, std::string& error)
{
    in6_addr probe{};
    if (::inet_pton(AF_INET, host.c_str(), &probe) == 1 || ::inet_pton(AF_INET6, host.c_str(), &probe) == 1) {
        addresses = {host};
        return true;
    }
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int status = 0;
        std::vector<std::string> addresses;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &result);
        std::vector<std::string> found;
        for (addrinfo* a = status == 0 ? result : nullptr; a; a = a->ai_next) {
            char text[NI_MAXHOST];
            if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
                std::find(found.begin(), found.end(), text) == found.end())
                found.emplace_back(text);
        }
        if (result) ::freeaddrinfo(result);
        std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->addresses = std::move(found);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        if (transfer.MsLeft() == 0 || Clock::now() >= until) {
            if (transfer.CutReason() == Cut::None) transfer.MarkCut(Cut::Deadline);
            return false;
        }
        lookup->done.wait_for(lock, std::chrono::milliseconds(PollMs));
    }
    if (lookup->status != 0 || lookup->addresses.empty()) {
        error = "could not resolve host \"" + host +
                "\": " + (lookup->status != 0 ? gai_strerror(lookup->status) : "no address");
        return false;
    }
    addresses = std::move(lookup->addresses);
    return true;
}

// Keeps a SIGPIPE raised by writing to a peer that went away (TLS writes cannot ask the kernel
// not to raise it) from ending the game: blocked on this thread while the exchange runs, and any
// raised one taken off before it is unblocked.
class SigpipeBlock {
public:
    SigpipeBlock()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeBlock()
    {
        const timespec now{};
        while (sigtimedwait(&pipe_, nullptr, &now) > 0) {}
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t pipe_;
    sigset_t previous_;
};

std::string TlsFailure(const httplib::SSLClient& client, const std::string& host)
{
    const long result = client.get_openssl_verify_result();
    if (result != X509_V_OK)
        return "the certificate of " + host + " is not trusted: " + X509_verify_cert_error_string(result);
    return "the certificate of " + host + " is not valid for that host name";
}

}  // namespace

void HttpClient::Shutdown()
{
    shutDown.store(true);
    Transfer::CutAll();
}

void HttpClient::Resume()
{
    shutDown.store(false);
}

bool HttpClient::IsShutDown()
{
    return shutDown.load();
}

void HttpClient::SetDefaultTimeouts(long connectMs, long totalMs)
{
    defaultConnectMs.store(connectMs);
    defaultTotalMs.store(totalMs);
}

HttpResponse HttpClient::Perform(const std::string& method, const std::string& url,
                                 const std::map<std::string, std::string>& headers, const std::string& body,
                                 long timeoutMs, size_t maxBodyBytes)
{
    HttpResponse response;
    if (shutDown.load()) {
        response.error = ShutDownText;
        return response;
    }
    http::Address address;
    if (!http::ParseAddress(url, address, response.error)) return response;
    std::optional<http::Proxy> proxy;
    if (!http::ProxyFor(address, proxy, response.error)) return response;
    // httplib's tunnel through a proxy locks itself up for good when the proxy answers with
    // "Connection: close" or in HTTP/1.0, as refusals often do; https is not sent around the proxy
    // the player set either.
    if (proxy && address.tls) {
        response.error = "https through a proxy is not supported (proxy " + proxy->host + ")";
        return response;
    }
    // Plain http goes to the proxy as a request for the whole address.
    const bool viaProxy = proxy.has_value();
    // Where the connect goes: the proxy, or the host itself.
    const std::string& peerHost = proxy ? proxy->host : address.host;
    const int peerPort = proxy ? proxy->port : address.port;

    const long totalMs =
        timeoutMs > 0 ? timeoutMs : (defaultTotalMs.load() > 0 ? defaultTotalMs.load() : DefaultTimeoutMs);
    const long connectMs =
        std::min(totalMs, defaultConnectMs.load() > 0 ? defaultConnectMs.load() : DefaultConnectTimeoutMs);
    const Clock::time_point start = Clock::now();
    Transfer transfer(start + std::chrono::milliseconds(totalMs));
    const Clock::time_point connectBy = start + std::chrono::milliseconds(connectMs);
    SigpipeBlock sigpipeBlock;

    // GET and HEAD send no body; POST and any other method send `body`, even an empty one.
    const bool sendsBody = method != "GET" && method != "HEAD";
    const std::string head = http::BuildHead(method, address, headers, sendsBody, body.size(), viaProxy);

    httplib::Request request;
    request.method = method;
    request.path = address.target;
    if (sendsBody) request.body = body;
    bool tooLarge = false;
    std::string received;
    // A reply that announces its size is refused before any of it is read.
    request.response_handler = [&](const httplib::Response& reply) {
        if (reply.has_header("Content-Length") &&
            reply.get_header_value<uint64_t>("Content-Length") > static_cast<uint64_t>(maxBodyBytes))
            tooLarge = true;
        return !tooLarge;
    };
    request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        if (received.size() + size > maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        received.append(data, size);
        return true;
    };

    std::vector<std::string> addresses;
    std::string resolveError;
    if (!Resolve(transfer, peerHost, peerPort, connectBy, addresses, resolveError)) response.error = resolveError;

    httplib::Response reply;
    httplib::Error failure = httplib::Error::Unknown;
    std::string tlsError;
    for (size_t i = 0; response.error.empty() && i < addresses.size(); ++i) {
        const long left = std::chrono::duration_cast<std::chrono::milliseconds>(connectBy - Clock::now()).count();
        if (transfer.MsLeft() == 0 || left <= 0) {
            transfer.MarkCut(Cut::Deadline);
            break;
        }
        std::unique_ptr<httplib::ClientImpl> client;
        httplib::SSLClient* tls = nullptr;
        if (address.tls) {
            auto secure =
                std::make_unique<ExchangeClient<httplib::SSLClient>>(address.host, address.port, transfer, head);
            tls = secure.get();
            client = std::move(secure);
        } else {
            client = std::make_unique<ExchangeClient<httplib::ClientImpl>>(address.host, address.port, transfer, head);
        }
        if (proxy)
            client->set_proxy(addresses[i], proxy->port);
        else
            client->set_hostname_addr_map({{address.host, addresses[i]}});
        client->set_socket_options([&transfer](socket_t fd) { transfer.Adopt(fd); });
        client->set_tcp_nodelay(true);
        client->set_url_encode(false);
        client->set_decompress(false);
        client->set_follow_location(false);
        // httplib waits this long for the connect and the TLS handshake; the stream bounds the rest.
        const std::chrono::milliseconds connectLimit(std::max<long>(1, std::min<long>(left, transfer.MsLeft())));
        client->set_connection_timeout(connectLimit);
        client->set_read_timeout(connectLimit);
        client->set_write_timeout(connectLimit);
        httplib::Request attempt = request;
        reply = httplib::Response();
        if (client->send(attempt, reply, failure)) {
            failure = httplib::Error::Success;
            break;
        }
        if (failure == httplib::Error::SSLServerVerification && tls) tlsError = TlsFailure(*tls, address.host);
        // Only a failed connect moves on to the host's next address.
        if (failure != httplib::Error::Connection && failure != httplib::Error::ConnectionTimeout) break;
    }

    response.status = reply.status > 0 ? reply.status : 0;
    // httplib reports a connect or a TLS handshake that ran out of time as a plain failure of
    // either; the clock tells them apart.
    const bool connectPhase = failure == httplib::Error::Connection || failure == httplib::Error::ConnectionTimeout ||
                              failure == httplib::Error::SSLConnection;
    const bool connectTimedOut = failure == httplib::Error::ConnectionTimeout ||
                                 (connectPhase && Clock::now() + std::chrono::milliseconds(5) >= connectBy);
    const Cut cut = transfer.CutReason();
    if (cut == Cut::ShutDown) {
        response.error = ShutDownText;
        received.clear();
    } else if (tooLarge) {
        response.tooLarge = true;
        response.error = "reply larger than " + std::to_string(maxBodyBytes) + " bytes";
        received.clear();
    } else if (cut == Cut::Deadline || connectTimedOut) {
        response.timedOut = true;
        // Out of time before the request went out: in the name lookup, the connect or the handshake.
        const bool connecting = connectTimedOut || (response.status == 0 && failure != httplib::Error::Read &&
                                                    failure != httplib::Error::Write);
        response.error = std::string(connecting ? "no connection to " : "no whole reply from ") + address.host +
                         " within " + std::to_string(connecting ? connectMs : totalMs) + " ms (timed out)";
    } else if (!response.error.empty()) {
        // the name lookup failed; the text says why
    } else if (failure != httplib::Error::Success) {
        switch (failure) {
            case httplib::Error::Connection:
                response.error = std::string(proxy ? "could not connect to proxy " : "could not connect to ") +
                                 peerHost + " port " + std::to_string(peerPort);
                break;
            case httplib::Error::SSLServerVerification:
                response.error = tlsError;
                break;
            case httplib::Error::SSLConnection:
                response.error = "TLS handshake with " + address.host + " failed";
                break;
            case httplib::Error::SSLLoadingCerts:
                response.error = "could not load the system's certificate authorities";
                break;
            case httplib::Error::Write:
                response.error = "connection to " + address.host + " lost while sending the request";
                break;
            default:
                response.error = "connection to " + address.host + " lost before a whole reply (" +
                                 httplib::to_string(failure) + ")";
                break;
        }
    }
    response.body = std::move(received);
    return response;
}

std::shared_ptr<HttpGet> HttpClient::Get(const std::string& url, long timeoutMs, size_t maxBodyBytes)
{
    auto request = std::make_shared<HttpGet>();
    ThreadPool::QueueUserWorkItem([request, url, timeoutMs, maxBodyBytes] {
        try {
            request->response_ = Perform("GET", url, {}, "", timeoutMs, maxBodyBytes);
        } catch (const std::exception& e) {
            request->response_.error = e.what();
        }
        request->done_.store(true);
        Engine::Wake();  // whoever polls it may be resting
    });
    return request;
}

void HttpClient::Send(const std::string& method, const std::string& url,
                      const std::map<std::string, std::string>& headers, const std::string& body, long timeoutMs,
                      size_t maxBodyBytes, const std::function<void(const HttpResponse&)>& completion)
{
    HttpResponse response = Perform(method, url, headers, body, timeoutMs, maxBodyBytes);
    if (completion) completion(response);
}

void HttpClient::Post(const std::string& url, const std::map<std::string, std::string>& headers, std::string body,
                      long timeoutMs, std::function<void(const HttpResponse&)> completion)
{
    ThreadPool::QueueUserWorkItem(
        [url, headers, body = std::move(body), timeoutMs, completion = std::move(completion)] {
            HttpResponse response = Perform("POST", url, headers, body, timeoutMs);
            if (!completion) return;
            try {
                completion(response);
            } catch (const std::exception& e) {
                Log::Exception(std::string("HttpClient: POST completion threw: ") + e.what());
            } catch (...) {
                Log::Exception("HttpClient: POST completion threw an unknown exception");
            }
        });
}

}  // namespace engine
