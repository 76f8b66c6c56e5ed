#pragma once
#include <functional>
#include <string>

#include "core/SavedRound.h"
#include "engine/Component.h"

// The round kept from an earlier start: offered once, over the first map or home screen that
// shows, in the pop-up "Popups/ContinuePopup"; continuing sets its board up again and shows the
// play screen, declining forgets it. A kept round that does not read back is dropped with a log
// line and not offered.
class RoundResume : public engine::Component {
public:
    static inline RoundResume* instance = nullptr;
    static inline const std::string PopupPath = "Popups/ContinuePopup";

    // Hooks set by the scene (empty: no offer, nothing to do).
    std::function<bool()> canOffer;                         // a screen that may carry the offer is up and free
    std::function<void(int year, int day)> selectDailyDay;  // the daily screen's selected day
    std::function<void()> leaveScreens;                     // hides what a round must not leave on top

    void Awake() override;
    void OnDestroy() override;
    // Opens the offer once, on the first frame the scene allows it, when a readable round is kept.
    void Update() override;

    // "Continue level N" / "继续第 N 关"; a daily round names its day instead.
    static std::string OfferText(const SavedRound& round, bool chinese);
    // Continues the kept round: its mode, level and board, then the loading screen towards the
    // play screen. False (the kept round dropped, logged) when it cannot be set up again.
    bool Continue();
    // Whether `round` can be continued here: its board fits its layout as it is now, and its level
    // has a progress record (a daily round: the daily screen is there to play it on).
    bool CanContinue(const SavedRound& round, std::string* why) const;
    // Forgets the kept round.
    void Decline();
    // Whether the offer was already made or passed over in this run.
    bool Offered() const { return offered_; }

private:
    bool offered_ = false;
};
