#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <httplib.h>

struct event;
struct event_base;
struct ssl_ctx_st;

namespace mahjong::server {

// The HTTP server: the HTTP library's routes and request handling, behind a single event loop of our
// own (libevent) that owns every connection. The loop reads each request whole, framed by
// RequestFraming, before a worker answers it, so a slow or idle client costs a buffer and a socket,
// never a worker: workers only ever see complete requests and hand back complete replies. Limits:
// - a request's head must arrive within kHeadSeconds of its first byte and the whole request within
//   kRequestSeconds, however slowly it trickles in; every read and write waits at most the read or
//   write timeout for the peer, and a kept-alive connection idles at most the keep-alive timeout;
// - no address keeps more than kConnectionsPerAddress connections and the server no more than
//   kMaxConnections (the others are answered 503 and closed);
// - framing that could be read two ways is answered 400 and the connection closed;
// - Nagle is off on every connection and the listen backlog is kBacklog.
// With UseTls the same loop speaks https through OpenSSL.
class HttpServer : public httplib::Server {
public:
    static constexpr int kHeadSeconds = 5;
    static constexpr int kRequestSeconds = 30;
    static constexpr int kConnectionsPerAddress = 128;
    static constexpr int kMaxConnections = 10000;
    static constexpr int kWorkers = 64;
    static constexpr int kBacklog = 1024;

    HttpServer();
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves https with the PEM certificate chain and private key in these files; throws
    // std::runtime_error naming the file and OpenSSL's reason when they cannot be used.
    void UseTls(const std::string& certFile, const std::string& keyFile);

    // Binds `host`:`port` (SO_REUSEADDR, never SO_REUSEPORT) and listens; false with errno set.
    bool Bind(const std::string& host, int port);
    // Binds a free port of `host`; the port, or -1 with errno set.
    int BindAnyPort(const std::string& host);

    // Runs the event loop until Stop(); false when nothing is bound.
    bool Serve();
    // Ends Serve(): no new connections, requests being answered finish (for at most a few seconds),
    // the rest are closed. Safe from any thread, also before Serve() has started running.
    void Stop();
    // True while Serve() is running its loop.
    bool IsRunning() const { return running_; }

    // Ends the connection once the reply of the request being answered is written (the rest of the
    // request, if any, is left unread). Does nothing outside a request.
    static void CloseAfterReply();

private:
    struct Connection;
    struct Answer;

    void Accept();
    void Admit(int fd);
    void Read(Connection& c);
    void Advance(Connection& c);
    void Dispatch(Connection& c, size_t bytes, int ending, bool closeAfter);
    void Deliver();
    void Written(Connection& c);
    void Refuse(Connection& c, int status, const std::string& reason);
    void Linger(Connection& c);
    void Expired(Connection& c);
    void Ended(Connection& c, bool eof);
    void ArmTimer(Connection& c);
    void Close(Connection& c);
    void BeginStop();
    void CheckDrained();

    event_base* base_ = nullptr;
    event* acceptEvent_ = nullptr;
    event* acceptPause_ = nullptr;
    event* wake_ = nullptr;
    event* stop_ = nullptr;
    event* drainLimit_ = nullptr;
    int listenFd_ = -1;
    ssl_ctx_st* tls_ = nullptr;
    std::unique_ptr<httplib::ThreadPool> workers_;
    std::atomic<bool> running_{false};
    bool stopping_ = false;
    int maxConnections_ = kMaxConnections;

    // Loop thread only.
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> perAddress_;

    // Replies made by workers, waiting for the loop.
    std::mutex answersMutex_;
    std::vector<Answer> answers_;
};

}  // namespace mahjong::server
