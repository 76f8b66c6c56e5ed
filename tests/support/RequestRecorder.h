/*
 * Binds a loopback socket and runs one thread that accepts, reads, stores and answers in turn. A
 * test sends its request to Port() and then reads the bytes through Last(), which shares the
 * stored text with the thread under a mutex. The text is stored before the reply goes out, so a
 * client that has its answer finds its request there.
 */
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A loopback peer that keeps the raw bytes of each request (head and a Content-Length body) and
// answers 200 "ok"; one request per connection, one connection at a time.
class RequestRecorder {
public:
    RequestRecorder()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed port lets the system pick a free one, which getsockname reads back.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RequestRecorder()
    {
        stopping_ = true;
        // The thread polls the listener, so it must end before the socket is closed.
        thread_.join();
        close(listener_);
    }
    int Port() const { return port_; }
    std::string Last()
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    void Serve()
    {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // The largest size_t keeps the loop reading until the head is complete.
            size_t wanted = std::string::npos;
            while (request.size() < wanted) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
                const size_t end = request.find("\r\n\r\n");
                if (end != std::string::npos && wanted == std::string::npos) {
                    const size_t at = request.find("Content-Length: ");
                    // With the blank line at 60 and a length of 5, this gives 60 + 4 + 5 = 69. A
                    // missing header yields npos, which is not below end, so the body counts as 0.
                    wanted = end + 4 + (at < end ? std::stoul(request.substr(at + 16)) : 0);
                }
            }
            {
                std::lock_guard lock(mutex_);
                last_ = request;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string last_;
};

}  // namespace testsupport
