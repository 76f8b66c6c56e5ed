#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A server on a free loopback port that misbehaves the way a broken or hostile peer would. It
// reads each request's head, then, by mode:
//   Silent      keeps the connection open and never answers;
//   Trickle     answers a valid reply one byte a second;
//   Huge        answers 200 with a body of `hugeBytes` bytes of JSON-looking text;
//   Nested      answers 200 with `hugeBytes` bytes of nested JSON arrays.
// Stopping closes every connection and joins every thread.
class MisbehavingServer {
public:
    enum class Mode { Silent, Trickle, Huge, Nested };

    explicit MisbehavingServer(Mode mode, size_t hugeBytes = 64u << 20) : mode_(mode), hugeBytes_(hugeBytes)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 64);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~MisbehavingServer() { Stop(); }

    void Stop()
    {
        if (stopping_.exchange(true)) return;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers) w.join();
        ::close(listener_);
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Connections() const { return connections_.load(); }
    // Body bytes written to clients so far.
    size_t BytesSent() const { return bytesSent_.load(); }

private:
    Mode mode_;
    size_t hugeBytes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<size_t> bytesSent_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;

    bool Wait(int fd, short events, int ms)
    {
        pollfd p{fd, events, 0};
        return ::poll(&p, 1, ms) > 0 && (p.revents & events);
    }

    void Accept()
    {
        while (!stopping_) {
            if (!Wait(listener_, POLLIN, 20)) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Reads up to the end of the request head; false when the peer went away or we stop.
    bool ReadHead(int fd)
    {
        std::string head;
        char buffer[4096];
        while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
            if (!Wait(fd, POLLIN, 20)) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            head.append(buffer, static_cast<size_t>(n));
        }
        return !stopping_;
    }

    // Writes all of `bytes` unless the peer goes away or we stop.
    bool Send(int fd, const char* bytes, size_t size, bool countAsBody)
    {
        while (size > 0 && !stopping_) {
            if (!Wait(fd, POLLOUT, 20)) continue;
            ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            if (countAsBody) bytesSent_ += static_cast<size_t>(n);
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return size == 0;
    }

    void Serve(int fd)
    {
        if (!ReadHead(fd)) return;
        switch (mode_) {
            case Mode::Silent:
                while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return;
            case Mode::Trickle: {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + std::string(64, ' ');
                for (char c : reply) {
                    if (!Send(fd, &c, 1, false)) return;
                    for (int i = 0; i < 50 && !stopping_; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                return;
            }
            case Mode::Huge:
            case Mode::Nested: {
                // No Content-Length: the reader only learns the size by reading it.
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
                if (!Send(fd, head.data(), head.size(), false)) return;
                const size_t half = hugeBytes_ / 2;
                std::string chunk(64 * 1024, mode_ == Mode::Nested ? '[' : 'x');
                if (mode_ == Mode::Huge) chunk[0] = '{';
                size_t sent = 0;
                while (sent < hugeBytes_) {
                    if (mode_ == Mode::Nested && sent >= half) std::fill(chunk.begin(), chunk.end(), ']');
                    size_t n = std::min(chunk.size(), hugeBytes_ - sent);
                    if (!Send(fd, chunk.data(), n, true)) return;
                    sent += n;
                }
                return;
            }
        }
    }
};

}  // namespace testsupport
