// The reference server while many clients hold connections open and send nothing useful: idle ones
// that connect and never speak, and trickling ones that send a request head one byte a second and
// connect again whenever the server cuts them off. Meanwhile a player from another address logs in
// on a fresh connection every few milliseconds; the figures are those logins' latencies (connect,
// request and reply), a failed or timed-out login counted at its time-out.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/RedClient.h"
#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
using Clock = std::chrono::steady_clock;

// The connections of this process and of the server it starts need more descriptors than the
// usual soft limit of 1024; the hard limit of this process is the ceiling.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Holds `count` connections from `addresses` loopback addresses (127.0.2.1 on), each either idle or
// trickling a head, on a thread of its own until Stop(). A connection the server ends is opened
// again on the next tick of the second.
class SlowCrowd {
public:
    SlowCrowd(int port, int count, int addresses, bool trickle)
        : port_(port),
          trickle_(trickle),
          fds_(static_cast<size_t>(count), -1),
          sent_(fds_.size(), 0),
          addresses_(addresses)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~SlowCrowd() { Stop(); }
    SlowCrowd(const SlowCrowd&) = delete;
    SlowCrowd& operator=(const SlowCrowd&) = delete;

    void Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int& fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    // Connections currently established.
    int Open() const { return open_.load(); }
    // Connections the server ended (answered, refused or cut off) since the start.
    int64_t Ended() const { return ended_.load(); }

private:
    static constexpr const char kHead[] =
        "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\ndeviceudid: slow-client\r\nContent-Length: 6\r\nX-Pad: ";

    int Connect(size_t index)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) return -1;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl((127u << 24) | (2u << 8) | static_cast<uint32_t>(1 + index % addresses_));
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port_));
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
        return fd;
    }

    void Run()
    {
        for (size_t i = 0; i < fds_.size(); ++i) fds_[i] = Connect(i);
        auto nextByte = Clock::now();
        while (!stop_) {
            std::vector<pollfd> polls;
            for (int fd : fds_) polls.push_back({fd, static_cast<short>(POLLIN), 0});
            ::poll(polls.data(), polls.size(), 50);
            const bool secondTick = Clock::now() >= nextByte;
            if (secondTick) nextByte += std::chrono::seconds(1);
            const bool byteDue = trickle_ && secondTick;
            int open = 0;
            for (size_t i = 0; i < fds_.size(); ++i) {
                bool ended = fds_[i] >= 0 && (polls[i].revents & (POLLHUP | POLLERR));
                if (fds_[i] >= 0 && !ended && (polls[i].revents & POLLIN)) {
                    char buffer[4096];
                    const ssize_t n = ::recv(fds_[i], buffer, sizeof buffer, 0);
                    ended = n == 0 || (n < 0 && errno != EAGAIN);
                    // Any answer ends the exchange: a slow client has no use for it.
                    if (n > 0) ended = true;
                }
                if (fds_[i] >= 0 && !ended && byteDue) {
                    const size_t at = sent_[i]++;
                    const char byte = at < sizeof kHead - 1 ? kHead[at] : 'a';
                    const ssize_t n = ::send(fds_[i], &byte, 1, MSG_NOSIGNAL);
                    if (n < 0 && errno != EAGAIN && errno != ENOTCONN) ended = true;
                }
                if (ended && fds_[i] >= 0) {
                    ::close(fds_[i]);
                    fds_[i] = -1;
                    ++ended_;
                }
                if (fds_[i] < 0) {
                    if (secondTick) {
                        fds_[i] = Connect(i);
                        sent_[i] = 0;
                    }
                } else {
                    int error = 0;
                    socklen_t length = sizeof error;
                    sockaddr_in peer{};
                    socklen_t peerLength = sizeof peer;
                    if (getsockopt(fds_[i], SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 &&
                        getpeername(fds_[i], reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
                        ++open;
                }
            }
            open_ = open;
        }
    }

    int port_;
    bool trickle_;
    std::vector<int> fds_;
    std::vector<size_t> sent_;
    uint32_t addresses_;
    std::atomic<bool> stop_{false};
    std::atomic<int> open_{0};
    std::atomic<int64_t> ended_{0};
    std::thread thread_;
};

void BM_SlowClientsServer(benchmark::State& state)
{
    const int slow = static_cast<int>(state.range(0));
    const int addresses = static_cast<int>(state.range(1));
    const bool trickle = state.range(2) != 0;
    const auto duration = std::chrono::milliseconds(5000);
    RaiseDescriptorLimit();
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!server.StartFresh({"--clock", "2026-12-23T02:00:00"})) {
            state.SkipWithError(("server did not start: " + server.Error()).c_str());
            return;
        }
        SlowCrowd crowd(server.Port(), slow, addresses, trickle);
        // The crowd is in place once its connections are up (those over the per-address bound are
        // refused and come back, so "up" is as many as the server lets stay, give or take).
        const auto settle = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < settle && crowd.Open() < slow * 9 / 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const int openAtStart = crowd.Open();

        std::vector<double> latencies;
        int64_t failures = 0;
        state.ResumeTiming();
        const auto started = Clock::now();
        for (int n = 0; Clock::now() - started < duration; ++n) {
            httplib::Client client("127.0.0.1", server.Port());
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(2, 0);
            client.set_tcp_nodelay(true);
            const std::string udid = "probe-" + std::to_string(n);
            const auto before = Clock::now();
            const auto reply = client.Post("/login", {{"deviceudid", udid}, {"gamePackage", RedClient::kPackage}},
                                           RedClient::Frame({{"device", "android"}}), RedClient::kGameContentType);
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (!reply || reply->status != 200) ++failures;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        state.PauseTiming();
        const int openAtEnd = crowd.Open();
        crowd.Stop();
        server.Stop();

        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            return latencies.empty()
                       ? 0.0
                       : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
        };
        state.counters["slow_open"] = (openAtStart + openAtEnd) / 2.0;
        state.counters["slow_ended"] = static_cast<double>(crowd.Ended());
        state.counters["req_per_s"] = static_cast<double>(latencies.size()) / elapsed;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
        state.counters["failures"] = static_cast<double>(failures);
        state.ResumeTiming();
    }
}
// Arguments: slow connections, the loopback addresses they come from, whether they trickle (1) or
// stay idle (0).
BENCHMARK(BM_SlowClientsServer)
    ->Args({0, 1, 0})
    ->Args({2000, 16, 0})
    ->Args({2000, 16, 1})
    ->Args({2000, 4, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
