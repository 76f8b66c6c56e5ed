#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

// One pop-up at a time for those that arrive by themselves (a red packet, an achievement, a cup,
// the daily gift, the rate prompt, the offer to continue a round): each waits its turn in arrival
// order and opens once the one before it has closed and nothing the player opened covers the
// screen. Pop-ups the player asks for with a tap do not queue.
class PopupQueue : public engine::Component {
public:
    static inline PopupQueue* instance = nullptr;

    // Shows the pop-up (it may find nothing left to show and show nothing).
    using Opener = std::function<void()>;
    // Whether the pop-up is still on screen (loading or closing counts).
    using Showing = std::function<bool()>;

    // Something the player opened covers the screen (set by the scene; empty: nothing does).
    std::function<bool()> screenBusy;

    // Asks for pop-up `key`: opens it at once when nothing is showing, else queues it behind the
    // others. A key already showing or waiting is not queued twice. Without a queue in the scene
    // the pop-up opens at once, as it did before pop-ups took turns. `coversBoard` false: a card
    // that leaves the board playable beside it (it still takes its turn).
    static void Request(const std::string& key, Opener open, Showing showing, bool coversBoard = true);
    // Drops a waiting pop-up that has nothing left to show; the one showing stays.
    static void Withdraw(const std::string& key);
    // Whether a pop-up covers the board: one opened through the queue that covers it and is still
    // up, or one the player opened. False without a queue in the scene.
    static bool Covered();

    void Awake() override;
    void OnDestroy() override;
    // Moves on once the pop-up on screen has closed, and opens the next one when the screen is free.
    void Update() override;

    // The pop-up on screen through the queue, "" when none.
    const std::string& Current() const { return current_.key; }
    // The keys waiting, first to open first.
    std::vector<std::string> Waiting() const;
    std::string DescribeJson() const override;

private:
    struct Entry {
        std::string key;
        Opener open;
        Showing showing;
        bool coversBoard = true;
    };

    void Add(Entry entry);
    // Forgets the current pop-up when it closed; then opens the next when the screen is free.
    void Advance();
    bool Busy() const;
    // Whether the pop-up opened through the queue is still up.
    bool CurrentShowing() const;

    Entry current_;
    std::deque<Entry> waiting_;
};
