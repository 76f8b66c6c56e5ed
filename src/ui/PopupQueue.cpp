/*
 * Opens self-arriving pop-ups one after another. Request turns each into an entry of waiting_, and
 * Advance, run after every addition and on every update, clears current_ once its showing callback
 * answers false, then opens entries from the front while the screen is not busy. An empty
 * current_.key stands for "nothing up", so a queued key must not be empty.
 */
#include "ui/PopupQueue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Event.h"
#include "engine/Log.h"

void PopupQueue::Request(const std::string& key, Opener open, Showing showing, bool coversBoard)
{
    if (!open) return;
    if (!instance) {
        engine::GuardedCall("PopupQueue " + key, open);
        return;
    }
    instance->Add({.key = key, .open = std::move(open), .showing = std::move(showing), .coversBoard = coversBoard});
}

void PopupQueue::Withdraw(const std::string& key)
{
    if (!instance) return;
    auto& waiting = instance->waiting_;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [&](const Entry& e) { return e.key == key; }),
                  waiting.end());
}

bool PopupQueue::Covered()
{
    // An entry with coversBoard false does not count by itself, but screenBusy can still make the
    // answer true.
    return instance && ((instance->current_.coversBoard && instance->CurrentShowing()) || instance->Busy());
}

void PopupQueue::Awake()
{
    instance = this;
}

void PopupQueue::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void PopupQueue::Add(Entry entry)
{
    // current_ is cleared only in Advance, so a key stays refused until Advance has noticed that
    // its pop-up closed.
    if (current_.key == entry.key) return;
    for (const Entry& e : waiting_)
        if (e.key == entry.key) return;
    waiting_.push_back(std::move(entry));
    Advance();
}

void PopupQueue::Update()
{
    Advance();
}

bool PopupQueue::Busy() const
{
    bool busy = false;
    if (screenBusy) engine::GuardedCall("PopupQueue.screenBusy", [&] { busy = screenBusy(); });
    return busy;
}

bool PopupQueue::CurrentShowing() const
{
    if (current_.key.empty()) return false;
    bool up = false;
    if (current_.showing) engine::GuardedCall("PopupQueue " + current_.key, [&] { up = current_.showing(); });
    return up;
}

void PopupQueue::Advance()
{
    if (!current_.key.empty()) {
        if (CurrentShowing()) return;
        current_ = {};
    }
    // A pop-up the player opened (or one of ours still closing) keeps the rest waiting.
    while (!waiting_.empty() && !Busy()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        engine::GuardedCall("PopupQueue " + current_.key, current_.open);
        // The opener must make showing() true before it returns, or its entry is dropped here and
        // the next one opens.
        if (CurrentShowing()) return;
        // It found nothing to show (a packet opened meanwhile from its icon): the next one's turn.
        current_ = {};
    }
}

std::vector<std::string> PopupQueue::Waiting() const
{
    std::vector<std::string> keys;
    for (const Entry& e : waiting_) keys.push_back(e.key);
    return keys;
}

std::string PopupQueue::DescribeJson() const
{
    return nlohmann::json{{"current", current_.key}, {"waiting", Waiting()}}.dump();
}
