#pragma once
#include <functional>
#include <string>

#include "engine/Event.h"

// The player's coins, kept in the preference "num_coins"; listeners hear the new total after
// every change.
class CoinsSystem {
public:
    static inline const std::string CoinsKey = "num_coins";

    // The stored coins (0 when absent).
    int GetCoins() const;
    // Adds `amount` coins (the total stays within int range) and tells the listeners.
    void BuyCoins(int amount);
    // Adds a listener called with the new total; `label` names it for Unsubscribe.
    void Subscribe(const std::string& label, std::function<void(int)> listener);
    void Unsubscribe(const std::string& label);

private:
    engine::Event<int> onCoinsUpdated_;
};
