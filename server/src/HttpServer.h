#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include <httplib.h>

namespace mahjong::server {

// The HTTP server with the limits a server on an open network needs, on top of the library's:
// - a request's head (request line and headers) must arrive within kHeadSeconds of its first byte,
//   and the whole request within kRequestSeconds, however slowly it trickles in;
// - every read and write waits at most the read or write timeout for the peer;
// - no address keeps more than kConnectionsPerAddress connections open (the others are answered 503
//   and closed), and there are more workers than that, so slow clients of one address cannot take
//   every worker;
// - Nagle is off on every connection and the listen backlog is kBacklog.
// Each connection is served on one worker, as the library does, through a stream of our own that
// enforces the deadlines.
class HttpServer : public httplib::Server {
public:
    static constexpr int kHeadSeconds = 5;
    static constexpr int kRequestSeconds = 30;
    static constexpr int kConnectionsPerAddress = 128;
    static constexpr int kWorkers = 256;
    static constexpr int kBacklog = 1024;

    HttpServer();

    // Binds like bind_to_port / bind_to_any_port and then widens the listen backlog.
    bool Bind(const std::string& host, int port);
    int BindAnyPort(const std::string& host);

    // Called once the head of a request has been read (from the pre-routing handler): the rest of the
    // request gets the longer deadline.
    static void HeadRead();

    // Ends the connection once the reply of the request being served is written (its body, if any,
    // is left unread). Does nothing outside a request.
    static void CloseAfterReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    void WidenBacklog();
    bool Admit(const std::string& address);
    void Release(const std::string& address);

    std::mutex connectionsMutex_;
    std::map<std::string, int> connections_;  // open connections per remote address
};

}  // namespace mahjong::server
