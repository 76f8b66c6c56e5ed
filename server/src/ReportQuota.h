#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mahjong::server {

// How much report text one device may have stored per hour of the server's clock (counted in fixed
// windows, with a fixed overhead per report for its row), so that one client cannot fill the disk.
// A device is the address a report comes from. Kept in memory: a restart starts the window afresh.
class ReportQuota {
public:
    static constexpr int64_t kBytesPerWindow = 16 * 1024 * 1024;
    static constexpr int64_t kOverheadBytes = 64;
    static constexpr int64_t kWindowMs = 3'600'000;

    // Takes a report of `bytes` from `device`'s allowance; false (nothing taken) when the allowance
    // of this window cannot cover it, with `retryAfterSeconds` set to the start of the next window.
    bool Take(const std::string& device, size_t bytes, int64_t nowMs, int64_t& retryAfterSeconds)
    {
        const int64_t window = nowMs / kWindowMs;
        const int64_t cost = static_cast<int64_t>(bytes) + kOverheadBytes;
        std::lock_guard lock(mutex_);
        if (window != window_) {
            used_.clear();
            window_ = window;
        }
        int64_t& used = used_[device];
        if (used + cost > kBytesPerWindow) {
            retryAfterSeconds = ((window + 1) * kWindowMs - nowMs + 999) / 1000;
            return false;
        }
        used += cost;
        return true;
    }

private:
    std::mutex mutex_;
    int64_t window_ = -1;
    std::unordered_map<std::string, int64_t> used_;
};

}  // namespace mahjong::server
