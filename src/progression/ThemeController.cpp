/*
 * Runs the theme screen on top of the choices that SceneManager keeps. ShowTheme leads to InitUi,
 * which fills the previews and ends in SetData, where the stored choices are read back and the
 * selection frames moved. A tap or an arrow stores its choice first, then redraws from the store
 * and calls Stored, so the frames follow what was saved rather than what was pressed. Without a
 * SceneManager nothing is saved and the frames stay where they are.
 */
#include "progression/ThemeController.h"

#include <nlohmann/json.hpp>

#include "core/SceneManager.h"
#include "core/TileSets.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/ThemeBackground.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {
constexpr int kPreviewTiles = 3;
}  // namespace

void ThemeController::Awake()
{
    instance = this;
}

void ThemeController::OnDestroy()
{
    // Another instance may have registered itself since, so only the registered one clears the
    // pointer.
    if (instance == this) instance = nullptr;
}

void ThemeController::Start()
{
    // InitUi may run this before the engine does; clearing first keeps the second pass from
    // listing every image twice.
    Bg.clear();
    if (!BgHolder) return;
    for (const auto& child : BgHolder->children())
        if (auto* image = child->GetComponent<engine::Image>()) Bg.push_back(image);
}

std::string ThemeController::DescribeJson() const
{
    nlohmann::json state{{"showing", IsShowing}, {"currentTile", currentTile}, {"currentBg", currentBg}};
    return state.dump();
}

std::vector<engine::Image*>* ThemeController::Style(int style)
{
    // The table has seven entries but the bound is tilesets::kCount, so a further style needs its
    // own preview list here as well.
    std::vector<engine::Image*>* styles[] = {&Tile1, &Tile2, &Tile3, &Tile4, &Tile5, &Tile6, &Tile7};
    return style >= 0 && style < tilesets::kCount ? styles[style] : nullptr;
}

void ThemeController::ShowTheme()
{
    IsShowing = true;
    screenpanel::SetShown(MainCanvas, true);
    InitUi();
}

void ThemeController::HideTheme()
{
    IsShowing = false;
    screenpanel::SetShown(MainCanvas, false, gameObject(), screenpanel::Park::World);
}

void ThemeController::OnBackClick()
{
    PlaySound(SoundManager::Click);
    HideTheme();
    SceneManager* game = SceneManager::instance;
    // The home screen is also the fallback when there is no SceneManager or no stage screen.
    if (game && game->PreviousScreen != SceneManager::ScreenEnum::Home && stage)
        stage->ShowMap();
    else if (home)
        home->ShowHome();
}

void ThemeController::InitUi()
{
    // Bg is collected on the first active frame; a show before it collects at once.
    if (Bg.empty()) Start();
    for (int style = 0; style < tilesets::kCount; ++style) {
        std::vector<engine::Image*>& previews = *Style(style);
        const TileSets::SpriteList* sprites = tileSets ? &tileSets->Sprites(style) : nullptr;
        // A style with fewer preview images or fewer sprites than three fills only the pairs that
        // exist.
        for (int i = 0; i < kPreviewTiles && i < int(previews.size()); ++i)
            if (previews[size_t(i)] && sprites && i < int(sprites->size()))
                previews[size_t(i)]->SetSprite((*sprites)[size_t(i)]);
    }
    for (size_t i = 0; i < Bg.size() && i < ListBg.size(); ++i)
        if (Bg[i]) Bg[i]->SetSprite(ListBg[i]);
    SetData();
}

void ThemeController::SetData()
{
    SceneManager* game = SceneManager::instance;
    if (!game) return;
    currentTile = tilesets::StyleOf(game->GetCurrentTile());
    int backgrounds = static_cast<int>(ListBg.size());
    // Bg and ListBg can differ in length, so the choice is checked against ListBg here and against
    // Bg before the frame moves.
    currentBg = backgrounds > 0 ? ThemeBackground::ChoiceOf(game->GetCurrentBg(), backgrounds) : 0;
    if (CurBg && currentBg < int(Bg.size()) && Bg[size_t(currentBg)])
        CurBg->SetPosition(Bg[size_t(currentBg)]->gameObject()->position());
    // Style returns null outside its range, so this dereference relies on StyleOf giving a valid
    // style. The frame sits on the second preview, the middle one of three.
    std::vector<engine::Image*>& chosen = *Style(currentTile);
    if (CurTile && chosen.size() > 1 && chosen[1]) CurTile->SetPosition(chosen[1]->gameObject()->position());
}

void ThemeController::OnChangeTile(bool isLeft)
{
    PlaySound(SoundManager::Click);
    int next = currentTile + (isLeft ? -1 : 1);
    if (next < 0) next = tilesets::kCount - 1;
    if (next > tilesets::kCount - 1) next = 0;
    currentTile = next;
    // Must come before InitUi, because SetData overwrites currentTile with the stored value.
    if (SceneManager::instance) SceneManager::instance->SetCurrentTile(currentTile);
    InitUi();
    Stored();
}

void ThemeController::OnChangeBg(bool isLeft)
{
    PlaySound(SoundManager::Click);
    int last = static_cast<int>(ListBg.size()) - 1;
    int next = currentBg + (isLeft ? -1 : 1);
    // With 5 backgrounds last is 4: left from 0 gives -1 and wraps to 4, right from 4 gives 5 and
    // wraps to 0. With none last is -1 and both arrows end at 0.
    if (next < 0) next = last < 0 ? 0 : last;
    if (next > last) next = 0;
    currentBg = next;
    if (SceneManager::instance) SceneManager::instance->SetCurrentBg(currentBg);
    InitUi();
    Stored();
}

void ThemeController::OnTileClick(int index)
{
    PlaySound(SoundManager::Click);
    if (SceneManager::instance) SceneManager::instance->SetCurrentTile(index);
    SetData();
    Stored();
}

void ThemeController::OnBgClick(int index)
{
    PlaySound(SoundManager::Click);
    if (SceneManager::instance) SceneManager::instance->SetCurrentBg(index);
    SetData();
    Stored();
}

void ThemeController::Stored()
{
    // The picture behind the screens follows the choice at once; the next board deals the set.
    if (background) background->Apply();
}
