/*
 * Draws one reward at random, stores it at once and then fills the pop-up's text and picture to
 * match. For boosters the drawn number doubles as the index that picks the stored count, the name
 * and the sprite. Each OnShow call draws and grants again, so one showing must call it once.
 */
#include "progression/GetRewardPopup.h"

#include "config/Lang.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "progression/BoosterType.h"

void GetRewardPopup::Awake()
{
    // The three reward kinds are equally likely.
    maxRange = 3;
    rangeDic = {{0, 1.0f / 3}, {1, 1.0f / 3}, {2, 1.0f / 3}};
    Popup::Awake();
}

void GetRewardPopup::OnShow()
{
    int type = engine::Random::Range(0, 3);
    engine::Log::Info("GetRewardPopup reward type: " + std::to_string(type));
    if (type == 2) {
        // The upper bound is exclusive, so this is an even chance: 100 and 200 coins each come up
        // in one draw out of six.
        int amount = engine::Random::Range(0, 2) == 1 ? 200 : 100;
        if (coinsSystem) {
            coinsSystem->BuyCoins(amount);
        } else {
            // Without the game's store the coins still reach the player; only listeners miss it.
            engine::Log::Warning("GetRewardPopup: no coin store set; adding the coins directly");
            CoinsSystem().BuyCoins(amount);
        }
        if (amountText) amountText->text = TovrelGames::i18n::Lang::Format("金币\n+{0}", amount);
        if (rewardImg) rewardImg->sprite = GoldSprite;
        return;
    }
    std::string key = BoosterCountKey(type);
    // A count not stored yet reads as 0, so the first win stores 1.
    engine::Preferences::SetInt(key, engine::Preferences::GetInt(key, 0) + 1);
    if (amountText)
        amountText->text = TovrelGames::i18n::Lang::Text(BoosterRewardName(type)) + "\n+" + std::to_string(1);
    if (rewardImg) rewardImg->sprite = GetBoosterSprite(type);
}

void GetRewardPopup::OnClose()
{
    Close();
}

std::shared_ptr<const engine::Sprite> GetRewardPopup::GetBoosterSprite(int boosterType) const
{
    switch (boosterType) {
        case 0:
            return HorizontalSprite;
        case 1:
            return DynamiteSprite;
        default:
            return nullptr;
    }
}
