#include "rewards/BalanceCache.h"

#include "engine/Preferences.h"

namespace tovrel {

float BalanceCache::Read(const std::string& key) const
{
    if (pending_ && pending_->first == key) return pending_->second;
    return engine::Preferences::GetFloat(key, 0);
}

void BalanceCache::Write(const std::string& key, float value)
{
    // A balance for another key (a new player) must not be lost behind this one.
    if (pending_ && pending_->first != key) Flush();
    pending_.emplace(key, value);
}

bool BalanceCache::Flush()
{
    if (!pending_) return false;
    engine::Preferences::SetFloat(pending_->first, pending_->second);
    pending_.reset();
    return true;
}

}  // namespace tovrel
