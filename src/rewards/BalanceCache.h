#pragma once
#include <optional>
#include <string>
#include <utility>

namespace tovrel {

// The red-packet balance kept in the preferences. A write is held in memory until Flush, which
// the client runs on the frame after the reply that changed the balance, so that taking a reply
// in and writing it through never fall in the same frame; reads see a held value at once.
class BalanceCache {
public:
    // The balance under `key`: the held one when it is for that key, else the stored one (0 if none).
    float Read(const std::string& key) const;
    void Write(const std::string& key, float value);
    // Writes a held value through; false when nothing was held.
    bool Flush();
    bool Pending() const { return pending_.has_value(); }

private:
    std::optional<std::pair<std::string, float>> pending_;
};

}  // namespace tovrel
