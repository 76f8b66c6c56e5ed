#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Text.h"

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

// Shows the player's coins (what the lucky wheel and the booster rewards pay out) on a text, as
// `pattern` with the number for {0}, and keeps it up to date.
class CoinsLabel : public engine::Component {
public:
    engine::Text* text = nullptr;
    std::string pattern = "{0}";
    // Frames between two reads of the stored coins.
    int everyFrames = 15;

    void OnEnable() override { Refresh(); }
    void Update() override;
    // Shows the stored coins now.
    void Refresh();
    std::string DescribeJson() const override;

private:
    int frames_ = 0;
    int shown_ = -1;
};
