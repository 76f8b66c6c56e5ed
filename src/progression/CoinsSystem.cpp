/*
 * Keeps the coin total in the preferences and shows it on a label, which polls the stored number
 * every few frames instead of listening for changes.
 */
#include "progression/CoinsSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "config/Lang.h"
#include "engine/Preferences.h"
#include "engine/StateJson.h"

int CoinsSystem::GetCoins() const
{
    return engine::Preferences::GetInt(CoinsKey, 0);
}

void CoinsSystem::BuyCoins(int amount)
{
    // Summed in 64 bits, because an int sum could overflow before the clamp: 2147483647 stored
    // plus 1 stays at 2147483647.
    int64_t total = static_cast<int64_t>(GetCoins()) + amount;
    int coins = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
    engine::Preferences::SetInt(CoinsKey, coins);
    onCoinsUpdated_.Invoke(coins);
}

void CoinsSystem::Subscribe(const std::string& label, std::function<void(int)> listener)
{
    onCoinsUpdated_.AddListener(label, std::move(listener));
}

void CoinsSystem::Unsubscribe(const std::string& label)
{
    onCoinsUpdated_.RemoveListener(label);
}

void CoinsLabel::Update()
{
    if (++frames_ < everyFrames) return;
    frames_ = 0;
    Refresh();
}

void CoinsLabel::Refresh()
{
    int coins = CoinsSystem().GetCoins();
    // shown_ changes only once a text is there, so a text set later is still filled.
    if (!text || coins == shown_) return;
    shown_ = coins;
    text->text = TovrelGames::i18n::Lang::Format(pattern, coins);
}

std::string CoinsLabel::DescribeJson() const
{
    return engine::StateText({{"coins", shown_}, {"text", text ? text->text : ""}});
}
