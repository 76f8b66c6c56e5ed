/*
 * Plays the withdrawal marquee. Awake picks the names for the system language and remembers the
 * text's resting place and colour; StartShowTips turns the names into shuffled lines on tipsStack;
 * ShowLoop then takes one line at a time from the back until the stack is empty. Awake must come
 * before StartShowTips, because it loads the names and clears the stack.
 */
#include "rewards/PaoMaDengManager.h"

#include <algorithm>

#include "config/Lang.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Tween.h"

void PaoMaDengManager::Awake()
{
    // The newest marquee wins: the earlier one's whole object goes, not just its component.
    if (instance_ && instance_ != this && instance_->gameObject()) engine::GameObject::Destroy(instance_->gameObject());
    instance_ = this;
    if (obj) obj->SetActive(false);
    tipsStack.clear();
    if (tips) {
        // Taken before any line moves or fades, as each later animation starts from and returns to
        // these values.
        tipsOldPos = tips->gameObject()->localPosition();
        tipsOldColor = tips->color;
    }
    nameAsset = NamesOfTheSystemLanguage();
}

std::string PaoMaDengManager::NamesOfTheSystemLanguage()
{
    const auto& lang = TovrelGames::i18n::Lang::Instance();
    // A Chinese system shows the packed Chinese names as they are; any other language shows the
    // display names of its own language file, so that no line mixes two languages.
    if (lang.Language() == "cn") {
        if (auto text = engine::Resources::LoadText("name")) return *text;
        engine::Log::Warning("marquee: the names list \"name\" is missing");
        return "";
    }
    std::string names;
    for (const std::string& name : lang.GetLangNames().names) {
        // The comma is the separator that Lines splits at.
        if (name.find(',') != std::string::npos) continue;  // would split into two lines
        names += (names.empty() ? "" : ",") + name;
    }
    if (names.empty()) engine::Log::Warning("marquee: the language file holds no display names");
    return names;
}

void PaoMaDengManager::OnDestroy()
{
    // A replaced marquee may be destroyed after its successor has registered, and must not clear
    // the successor's pointer.
    if (instance_ == this) instance_ = nullptr;
}

// Splits at commas, trims each entry and formats it with the current cashLimit. " Ann, Bob," gives
// the entries "Ann", "Bob" and an empty one, hence two lines. Repeated names are kept here;
// StartShowTips drops them.
std::vector<std::string> PaoMaDengManager::Lines(const std::string& names) const
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t comma = names.find(',', start);
        std::string entry = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Line breaks and blanks around a name are layout of the list file, not part of the name.
        entry.erase(0, entry.find_first_not_of(" \t\r\n"));
        // For an all-blank entry the erase above has removed everything; the search then returns
        // npos, and npos + 1 wraps to 0, which is a valid start for an empty string.
        entry.erase(entry.find_last_not_of(" \t\r\n") + 1);
        // Every name is decorated; an empty entry (a trailing comma) is no line at all.
        if (!entry.empty()) lines.push_back(TovrelGames::i18n::Lang::Format("用户{0}提现{1}元成功", entry, cashLimit));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return lines;
}

void PaoMaDengManager::StartShowTips()
{
    if (started_) return;
    // Never reset, so a later call does nothing, even after the lines have run out.
    started_ = true;
    std::vector<std::string> entries = Lines(nameAsset);
    // Writing i + 1 < size rather than i < size - 1 keeps an empty list from wrapping the unsigned
    // size around.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        std::swap(entries[i], entries[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))]);
    for (const auto& e : entries)
        if (std::find(tipsStack.begin(), tipsStack.end(), e) == tipsStack.end()) tipsStack.push_back(e);
    isShowPaMaDeng = true;
    if (obj) obj->SetActive(true);
    StartRoutine(ShowLoop(), "ShowLoop");
}

engine::Routine PaoMaDengManager::ShowLoop()
{
    for (;;) {
        if (!isShowPaMaDeng) co_return;
        if (tipsStack.empty()) {
            isShowPaMaDeng = false;
            if (obj) obj->SetActive(false);
            co_return;
        }
        if (tips) {
            tips->text = tipsStack.back();
            engine::GameObject* line = tips->gameObject();
            // The line starts downDis below its resting place, for example at y = 70 for a rest of
            // 120, and slides up while fading in.
            line->SetLocalPosition({tipsOldPos.x, tipsOldPos.y - downDis, tipsOldPos.z});
            // The kill handler puts the line exactly at rest even if the slide is cut short.
            engine::Tweens::LocalMove(line, tipsOldPos, 0.2f)->OnKill([line, rest = tipsOldPos] {
                line->SetLocalPosition(rest);
            });
            tips->color = {tipsOldColor.r, tipsOldColor.g, tipsOldColor.b, alphaStart};
            engine::Tweens::ColorTo(tips, tipsOldColor, 0.2f);
        }
        tipsStack.pop_back();
        auto hold = engine::Seconds(showInterval);
        co_await hold;
        if (obj) obj->SetActive(false);
        // The bar is already hidden here, so the last line ends the loop without a further pause.
        if (tipsStack.empty()) {
            isShowPaMaDeng = false;
            co_return;
        }
        auto pause = engine::Seconds(engine::Random::Range(0.5f, 2.2f));
        co_await pause;
        // The next pass sets the new text without waiting in between, so the previous line does
        // not reappear.
        if (obj) obj->SetActive(true);
    }
}
