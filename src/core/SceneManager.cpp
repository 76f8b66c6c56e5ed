/*
 * Holds the player's progress and settings and keeps them in the preferences. Awake publishes the
 * instance and seeds absent keys; Start then makes sure a progress string exists before reading
 * the map and progress data and showing the first screens. Level records live in AllMapData while
 * the game runs, and CurrentMapData is a copy of one of them, so a result reaches storage only
 * when SavePoint copies it back and SaveData writes the whole list. Hints, switches, styles and
 * gift times skip that list and go straight to their own keys.
 */
#include "core/SceneManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/WallClock.h"

using engine::Preferences;

namespace {

// Preference keys of the game state; the names are stored data and never change.
namespace Key {
constexpr const char* UserData = "USER_DATA";
constexpr const char* Hint = "HINT";
constexpr const char* HintLevel = "HINT_LEVEL";
constexpr const char* Tip = "TIP_DATA";
constexpr const char* Rate = "RATE_DATA";
constexpr const char* LevelRating = "LEVEL_RATING";
constexpr const char* BgSound = "BG_SOUND";
constexpr const char* EffectSound = "EFFECT_SOUND";
constexpr const char* Light = "LIGHT";
constexpr const char* Shuffle = "SHUFFLE";
constexpr const char* Tiles = "TILES";
constexpr const char* Background = "BACKGROUND";
constexpr const char* TimeGift = "TIMEGIFT";
constexpr const char* Daily = "DAILY";
constexpr const char* DailyGift = "DAILY_GIFT";
constexpr const char* Played = "PLAYED";
}  // namespace Key

// The scene's settings, or the component defaults while no Config exists (tests of one class).
const Config& Settings()
{
    // Static, so the returned reference stays valid after the call when no Config exists.
    static const Config defaults;
    return Config::instance ? *Config::instance : defaults;
}

// Callers add up in 64 bits and narrow here, so a huge total stops at the int limits instead of
// overflowing.
int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The stored number is inverted: 0 means on and anything else off. An absent key reads as 0, so
// each switch starts on.
bool IsOn(const char* key)
{
    return Preferences::GetInt(key, 0) == 0;
}

// Returns the new state, not the old one: a switch that was on stores 1 and answers false.
bool Flip(const char* key)
{
    bool wasOn = IsOn(key);
    Preferences::SetInt(key, wasOn ? 1 : 0);
    return !wasOn;
}

}  // namespace

void SceneManager::Awake()
{
    X_Pos.clear();
    Y_Pos.clear();
    Z_Pos.clear();
    instance = this;
    // The one key stands for both: if it is present, neither rating value is touched.
    if (!Preferences::HasKey(Key::Rate)) {
        Preferences::SetInt(Key::Rate, 0);
        Preferences::SetInt(Key::LevelRating, 0);
    }
    // The gift box may be opened at once on a first start.
    if (!Preferences::HasKey(Key::TimeGift))
        Preferences::SetString(Key::TimeGift, std::to_string(engine::WallClock::Now().ticks));
}

void SceneManager::Start()
{
    // Must come before LoadUserData, which would otherwise treat a first start as a damaged
    // progress string and log a warning.
    if (!Preferences::HasKey(Key::UserData)) CreateNewDataUser();
    LoadMapData();
    LoadUserData();
    ShowFirstScreens();
}

void SceneManager::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

std::string SceneManager::DescribeJson() const
{
    nlohmann::json state = {
        {"gameMode", static_cast<int>(m_GameMode)},
        {"currentLevel", CurrentMapData.Level},
        {"lastLevel", LastLevel},
        {"maxUserLevel", MaxUserLevel},
        {"records", AllMapData.size()},
        {"campaignLayouts", X_Pos.size()},
        {"dailyLayouts", X_PosDaily.size()},
    };
    return state.dump();
}

// Reads the records, works out the current level from the unlocked ones, then appends records up
// to the configured maximum. The level is worked out from the stored records alone, before any are
// added.
void SceneManager::LoadUserData()
{
    const int maxLevel = Settings().MaxLevel;
    std::string why;
    std::optional<std::vector<MapData>> records = UserData::Parse(Preferences::GetString(Key::UserData), &why);
    if (!records) {
        // A fresh string always reads back, so one retry is enough.
        engine::Log::Warning("SceneManager: progress string damaged (" + why + "); starting from a fresh one");
        CreateNewDataUser();
        records = UserData::Parse(Preferences::GetString(Key::UserData), &why);
        if (!records) {
            engine::Log::Error("SceneManager: fresh progress string does not read back (" + why + ")");
            records.emplace();
        }
    }

    // These values stand only if the loop below finds no unlocked record.
    LastLevel = PreLastLevel = MaxUserLevel = maxLevel;
    AllMapData = std::move(*records);
    const int stored = static_cast<int>(AllMapData.size());
    for (int level = 1; level <= stored; ++level) {
        if (AllMapData[level - 1].IsLock) continue;
        // The last unlocked level wins, less one because it is still to be cleared. With 5 records
        // and 1 to 3 unlocked, LastLevel passes through 0 and 1 and ends at 2. If the final record
        // is unlocked, its own number is used.
        LastLevel = level == stored ? level : level - 1;
        MaxUserLevel = LastLevel;
    }
    PreLastLevel = LastLevel;

    // A game update may add levels: only the first added one can open, after a cleared predecessor.
    for (int level = stored + 1; level <= maxLevel; ++level) {
        const MapData* before = AllMapData.empty() ? nullptr : &AllMapData.back();
        // Worked out before the append, because emplace_back may move the records and leave the
        // pointer dangling. With 100 stored records and a maximum of 120, level 101 opens if
        // record 100 is unlocked and has a score; 102 then follows a record with no score and
        // stays locked.
        bool unlocked = before && !before->IsLock && before->Score > 0;
        AllMapData.emplace_back(level, unlocked ? 1 : 0, 0, 0);
    }
}

void SceneManager::SaveData()
{
    Preferences::SetString(Key::UserData, UserData::Format(AllMapData));
}

// Copies the current record back over the one with the same level number and unlocks the record
// after it. The last level has no successor to unlock. If no record matches, the list is saved as
// it stands.
void SceneManager::SavePoint()
{
    auto won = std::find_if(AllMapData.begin(), AllMapData.end(),
                            [&](const MapData& record) { return record.Level == CurrentMapData.Level; });
    if (won != AllMapData.end()) {
        *won = CurrentMapData;
        if (std::next(won) != AllMapData.end()) std::next(won)->IsLock = false;
        MaxUserLevel = std::max(MaxUserLevel, CurrentMapData.Level);
    }
    SaveData();
}

// Resets the hint count along with the progress, also when LoadUserData calls it to replace a
// damaged string.
void SceneManager::CreateNewDataUser()
{
    Preferences::SetInt(Key::Hint, FreshHints);
    Preferences::SetString(Key::UserData, UserData::Fresh(Settings().MaxLevel));
}

int SceneManager::TotalStar()
{
    int64_t total = 0;
    for (const MapData& record : AllMapData) total += record.Star;
    return ClampToInt(total);
}

int SceneManager::CurrentTotalStar()
{
    return TotalStar();
}

int SceneManager::GetAllLobster()
{
    return TotalStar();
}

int SceneManager::GetHint()
{
    return Preferences::GetInt(Key::Hint, 0);
}

// The sum is made in 64 bits, so adding to a count near the int limit stops there instead of
// wrapping. A negative number takes hints away, with no floor at zero here.
void SceneManager::AddHint(int times)
{
    Preferences::SetInt(Key::Hint, ClampToInt(int64_t{GetHint()} + times));
}

int SceneManager::GetHintLevel()
{
    return Preferences::GetInt(Key::HintLevel, 0);
}

// Counts 1 to 5 and then starts again at 1; 0 is read only before the first call.
void SceneManager::SetHintLevel()
{
    int current = GetHintLevel();
    Preferences::SetInt(Key::HintLevel, current >= 5 ? 1 : current + 1);
}

bool SceneManager::CheckSoundBg()
{
    return IsOn(Key::BgSound);
}
bool SceneManager::OnOffBg()
{
    return Flip(Key::BgSound);
}
bool SceneManager::CheckSoundEffect()
{
    return IsOn(Key::EffectSound);
}
bool SceneManager::OnOffEffect()
{
    return Flip(Key::EffectSound);
}
bool SceneManager::CheckLight()
{
    return IsOn(Key::Light);
}
bool SceneManager::OnOffLight()
{
    return Flip(Key::Light);
}
bool SceneManager::CheckShuffle()
{
    return IsOn(Key::Shuffle);
}
bool SceneManager::OnOffShuffle()
{
    return Flip(Key::Shuffle);
}

// Reading can write: with no key yet it stores FALSE but answers true, so a second call answers
// false. Code that only wants to know whether tips are hidden uses TipsHidden, which reads the
// same key and leaves it alone.
bool SceneManager::IsOffTip()
{
    if (!Preferences::HasKey(Key::Tip)) {
        Preferences::SetString(Key::Tip, "FALSE");
        return true;
    }
    return Preferences::GetString(Key::Tip) == "TRUE";
}

// Writes the opposite of what IsOffTip answers. With no key that answer is true, so FALSE is
// stored; FlipTipsHidden creates the key first to get a real toggle.
void SceneManager::SetTip()
{
    Preferences::SetString(Key::Tip, IsOffTip() ? "FALSE" : "TRUE");
}

bool SceneManager::TipsHidden()
{
    return Preferences::GetString(Key::Tip, "") == "TRUE";
}

void SceneManager::FlipTipsHidden()
{
    // Absent reads as shown: store that first, so the toggle starts from what the player sees.
    if (!Preferences::HasKey(Key::Tip)) Preferences::SetString(Key::Tip, "FALSE");
    SetTip();
}

int SceneManager::GetCurrentTile()
{
    return Preferences::GetInt(Key::Tiles, 0);
}
void SceneManager::SetCurrentTile(int cur)
{
    Preferences::SetInt(Key::Tiles, cur);
}
int SceneManager::GetCurrentBg()
{
    return Preferences::GetInt(Key::Background, 0);
}
void SceneManager::SetCurrentBg(int cur)
{
    Preferences::SetInt(Key::Background, cur);
}
void SceneManager::SetMainBg() {}

int64_t SceneManager::GetLastTimeReceiveGift()
{
    std::string text = Preferences::GetString(Key::TimeGift);
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number: from_chars reads 12 out of "12x" without an error, and only
    // the end test rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        // Only this class writes the key; a damaged value must not keep the box shut for good.
        engine::Log::Warning("SceneManager: \"TIMEGIFT\" holds \"" + text +
                             "\", not a tick count; the gift box is ready");
        return 0;
    }
    return ticks;
}

// Stores the moment the box may next be opened, not the moment it was received: the current ticks
// plus the waiting time. The getter's fallback of 0 therefore lies in the past.
void SceneManager::SetLastTimeReceiveGift()
{
    Preferences::SetString(Key::TimeGift, std::to_string(engine::WallClock::Now().ticks + GiftBoxWaitTicks));
}

int SceneManager::GetCurrentDaily()
{
    return Preferences::GetInt(Key::DailyGift, 0);
}

// Moves through 1 to 6 and back to 1: from 0 to 1, from 5 to 6, from 6 to 1.
void SceneManager::SetCurrentDaily()
{
    int current = GetCurrentDaily();
    Preferences::SetInt(Key::DailyGift, current < 6 ? current + 1 : 1);
}

void SceneManager::SetDailyGift()
{
    Preferences::SetString(Key::Daily, engine::WallClock::Now().ToString());
}

bool SceneManager::CheckDailyGift()
{
    std::string text = Preferences::GetString(Key::Daily);
    // No claim has been stored yet, so the gift is ready.
    if (text.empty()) return true;
    engine::DateTime claimed;
    if (!engine::DateTime::Parse(text, claimed)) {
        // A claim we cannot read must not withhold the gift for good.
        engine::Log::Warning("SceneManager: \"DAILY\" holds \"" + text + "\", not a date-time; the gift is ready");
        return true;
    }
    // A full 24 hours must pass, not just midnight: a gift claimed at 20:00 is still withheld at
    // 19:00 the next day and ready at 20:00.
    return engine::WallClock::Now().ticks - claimed.ticks >= engine::DateTime::TicksPerDay;
}

bool SceneManager::CheckPlayed()
{
    return Preferences::GetInt(Key::Played, 0) == 1;
}
void SceneManager::SetPlayed()
{
    Preferences::SetInt(Key::Played, 1);
}

void SceneManager::ShowBanner(bool) {}
void SceneManager::ShowIntertitialBanner() {}
void SceneManager::LoadNewIntertitialBanner() {}
// Makes a campaign level current, copying its record so that play changes the copy until SavePoint
// stores it. PreLastLevel moves only when the round follows on from a win, and takes the shown
// number, not the real one. MaxUserLevel can only grow here.
void SceneManager::SelectCampaignLevel(int level, int shown, int forView, bool followsOn)
{
    m_GameMode = GameMode::Arcade;
    if (level >= 1 && level <= static_cast<int>(AllMapData.size())) CurrentMapData = AllMapData[size_t(level - 1)];
    LastLevel = level;
    if (followsOn) PreLastLevel = shown;
    LastLevelForView = forView;
    MaxUserLevel = std::max(MaxUserLevel, level);
}

void SceneManager::SelectDaily()
{
    m_GameMode = GameMode::Daily;
}

void SceneManager::ShowVideoAds() {}

// The hints are stored before the count is redrawn, so the display can include the reward.
void SceneManager::HandleOnRewardedVideoAdClosed()
{
    AddHint(Settings().VideosGift);
    ShowHintCount();
}
