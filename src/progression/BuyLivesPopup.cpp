#include "progression/BuyLivesPopup.h"

#include <memory>

#include "engine/Preferences.h"
#include "ui/PlaySound.h"
#include "ui/PuzzleADManager.h"
#include "ui/SoundManager.h"

namespace {
}  // namespace

void BuyLivesPopup::OnRefillClick()
{
    PlaySound(SoundManager::Click);
    PuzzleADManager* ads = PuzzleADManager::Instance();
    if (!ads) return;
    std::weak_ptr<engine::Component> self = weak_from_this();
    ads->ShowRewardVideo(RewardVideoKey, [self] {
        // The video was watched: the lives are refilled even when the pop-up went away meanwhile.
        engine::Preferences::SetInt(LivesKey, FullLives);
        auto alive = std::dynamic_pointer_cast<BuyLivesPopup>(self.lock());
        if (alive && !alive->closing()) alive->Close();
    });
}

void BuyLivesPopup::OnCloseClick()
{
    PlaySound(SoundManager::Click);
    Close();
}
