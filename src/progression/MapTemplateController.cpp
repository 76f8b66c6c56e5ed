/*
 * Draws a world card from the progress records and answers its tap. Worlds are consecutive blocks
 * of LevelPerMap records; the first is open from the start, and a later one opens once the whole
 * block before it is cleared. InitTemplate settles the index and the lock state, and
 * OnThisMapClick acts on those stored values, so a card has to be redrawn after progress changes.
 */
#include "progression/MapTemplateController.h"

#include <algorithm>
#include <string>

#include "config/Lang.h"
#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/Button.h"
#include "progression/MapStageController.h"
#include "ui/SoundManager.h"

namespace {

// Records at list positions [from, to) cleared at least once; positions past the list are skipped.
int ClearedIn(int from, int to)
{
    // Without records nothing counts as cleared, so every world after the first draws as locked.
    if (!SceneManager::instance) return 0;
    const auto& records = SceneManager::instance->AllMapData;
    int end = std::min<int>(to, int(records.size()));
    int cleared = 0;
    for (int i = std::max(0, from); i < end; ++i)
        if (records[size_t(i)].Score > 0) ++cleared;
    return cleared;
}

void SetShown(engine::GameObject* obj, bool shown)
{
    if (obj) obj->SetActive(shown);
}

void SetAlpha(engine::Image* image, float alpha)
{
    // Replaces the whole colour, so a tint set on the image is lost.
    if (image) image->color = {1, 1, 1, alpha};
}

}  // namespace

void MapTemplateController::InitTemplate(int index)
{
    // At least 1: with a block size of zero the test below would compare 0 < 0 and open every
    // world.
    const int perWorld = Config::instance ? std::max(1, Config::instance->LevelPerMap) : 60;
    Index_ = index;
    if (Name) {
        const auto* names = Config::instance ? &Config::instance->MapName : nullptr;
        Name->text = names && index >= 0 && index < int(names->size()) ? (*names)[size_t(index)] : "NEW WORLD";
    }
    // With 60 levels per world, world 2 looks at positions 60 to 119: 59 cleared keeps it locked,
    // 60 opens it.
    if (index > 0 && ClearedIn(perWorld * (index - 1), perWorld * index) < perWorld) {
        if (Bg) Bg->SetSprite(LockBg);
        SetShown(So, false);
        SetShown(LockText, true);
        SetAlpha(LockIcon, 1);
        SetAlpha(MainBg, 1);
        isLock = true;
        // For world 2, 60 cleared in world 0 and 45 in world 1 leave 120 - 105 = 15 to go.
        int remaining = perWorld * index - ClearedIn(0, perWorld * index);
        // Says what is still to do: the levels to clear, counted from the first world.
        if (Lock)
            Lock->text = TovrelGames::i18n::Lang::Format(
                remaining == 1 ? "{0} level to unlock" : "{0} levels to unlock", remaining);
        return;
    }
    if (Bg) Bg->SetSprite(UnlockBg);
    SetShown(So, true);
    SetShown(LockText, false);
    SetAlpha(LockIcon, 0);
    SetAlpha(MainBg, 0);
    isLock = false;
    // World 1 with 12 of positions 60 to 119 cleared reads "12/60".
    if (SoNumber)
        SoNumber->text =
            std::to_string(ClearedIn(perWorld * index, perWorld * (index + 1))) + "/" + std::to_string(perWorld);
}

void MapTemplateController::OnThisMapClick()
{
    if (isLock) {
        if (MapController) MapController->OnShowBlock();
        return;
    }
    // Stored before showLevels runs, so the level pages opened by it can tell which world was
    // chosen.
    if (SceneManager::instance) SceneManager::instance->MapIndex = Index_;
    if (SoundManager::instance) SoundManager::instance->SoundOn(SoundManager::Click);
    if (MapController) {
        MapController->HideMap();
        if (MapController->showLevels) MapController->showLevels();
    }
}

void MapTemplateController::RemapReferences(const engine::CloneMap& map)
{
    // Each pointer into the prototype is swapped for its counterpart in the copy; otherwise the
    // copy would draw on the prototype's widgets. The two background sprites are shared and need
    // no mapping.
    MapController = map.Map(MapController);
    Bg = map.Map(Bg);
    LockIcon = map.Map(LockIcon);
    MainBg = map.Map(MainBg);
    So = map.Map(So);
    LockText = map.Map(LockText);
    Lock = map.Map(Lock);
    SoNumber = map.Map(SoNumber);
    Name = map.Map(Name);
    // A copied card's tap must reach the copy, not the prototype it came from.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.RemoveListener(ClickLabel);
        button->onClick.AddListener(ClickLabel, [this] { OnThisMapClick(); });
    }
}
