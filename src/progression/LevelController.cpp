/*
 * Shows a world's levels as pages of a strip while keeping just three page objects, which are
 * moved and refilled as the player turns. Start builds the cells and dots, and InitLevel puts the
 * page of the last level in the middle with its neighbours beside it. A released drag runs from
 * Update through OnEndDrag and a slide animation to MoveScroll, which recycles the page that left
 * the view. currentPage counts from 1 and maxPage bounds it, while pool pages and cells count from
 * 0.
 */
#include "progression/LevelController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/SceneManager.h"
#include "engine/Tween.h"
#include "progression/TemplateLevelController.h"
#include "ui/PlaySound.h"
#include "ui/ScreenPanel.h"
#include "ui/SoundManager.h"

namespace {

constexpr int kPoolCount = 3;
// How far the strip must be pulled before a release turns the page.
constexpr float kTurnThreshold = 50;
constexpr float kTurnSeconds = 0.2f;

int SelectedWorld()
{
    return SceneManager::instance ? SceneManager::instance->MapIndex : 0;
}

}  // namespace

void LevelController::Awake()
{
    instance = this;
    if (!Level && gameObject()) Level = gameObject()->GetComponent<engine::CanvasGroup>();
}

void LevelController::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void LevelController::Start()
{
    // ShowLevel may run this before the engine does; a second pass would add the cells and dots
    // again.
    if (started_) return;
    started_ = true;
    const int perWorld = Config::instance ? Config::instance->LevelPerMap : kLevelsPerWorld;
    const int maxLevel = Config::instance ? Config::instance->MaxLevel : 0;
    maxPage = perWorld / kCellsPerPage + (maxLevel % kCellsPerPage != 0 ? 1 : 0);
    InstanceObjectPool();
    // No dots exist yet, so the marking inside InitLevel does nothing here; InitScrollPos marks
    // the current dot after making them.
    InitLevel();
    InitScrollPos();
}

void LevelController::Update()
{
    if (!ScrollRect) return;
    bool dragging = ScrollRect->dragging();
    // Holds only on the change from dragging to not dragging, so one release is handled once.
    if (wasDragging_ && !dragging) OnEndDrag();
    wasDragging_ = dragging;
}

void LevelController::InstanceObjectPool()
{
    PoolListController.assign(kPoolCount, {});
    if (!TemplateLevel) return;
    for (int pool = 0; pool < kPoolCount && pool < int(Pages.size()); ++pool) {
        for (int i = 0; i < kCellsPerPage; ++i) {
            engine::GameObject* cell = engine::GameObject::Instantiate(TemplateLevel, Pages[size_t(pool)]);
            cell->SetLocalPosition({0, 0, 0});
            cell->SetLocalScale(1);
            cell->SetName(std::to_string(i));
            cell->SetActive(true);
            // Cells are kept in creation order, which SetDataPerPage relies on to match a cell's
            // position with its level record.
            if (auto* controller = cell->GetComponent<TemplateLevelController>())
                PoolListController[size_t(pool)].push_back(controller);
        }
    }
}

void LevelController::InitScrollPos()
{
    if (!TemplatePos || !PosScroll) return;
    for (int page = 0; page < maxPage; ++page) {
        engine::GameObject* dot = engine::GameObject::Instantiate(TemplatePos, PosScroll);
        dot->SetLocalScale(1);
        dot->SetName("Dot" + std::to_string(page + 1));
        dot->SetActive(true);
        TemplatePosList.push_back(dot->GetComponent<engine::Image>());
    }
    if (currentPage != 0) ShowDot(currentPage, true);
}

void LevelController::ShowLevel()
{
    // The card's tap may open the pages before their first frame.
    Start();
    CheckSoundIcon();
    IsShowing = true;
    screenpanel::SetShown(Level, true);
    ResetUi();
}

void LevelController::HideLevel()
{
    IsShowing = false;
    screenpanel::SetShown(Level, false);
    if (SceneManager::instance) SceneManager::instance->PreviousScreen = SceneManager::ScreenEnum::Level;
}

void LevelController::ResetUi()
{
    InitLevel();
    if (StarText && SceneManager::instance) StarText->text = std::to_string(SceneManager::instance->TotalStar());
    if (MapName) {
        const int world = SelectedWorld();
        const auto* names = Config::instance ? &Config::instance->MapName : nullptr;
        MapName->text = names && world >= 0 && world < int(names->size()) ? (*names)[size_t(world)] : "NEW WORLD";
    }
}

void LevelController::InitLevel()
{
    if (currentPage != 0) ShowDot(currentPage, false);
    const int previous = SceneManager::instance ? SceneManager::instance->PreLastLevel : 0;
    // C++ keeps the sign of a negative remainder, so the world size is added and the remainder
    // taken again. The place runs from 1 to kLevelsPerWorld: 0 gives 1, and -1 gives the last
    // place.
    const int place = (previous % kLevelsPerWorld + kLevelsPerWorld) % kLevelsPerWorld + 1;
    // Rounds up: place kCellsPerPage is still on page 1, and the next place starts page 2.
    currentPage = (place + kCellsPerPage - 1) / kCellsPerPage;
    if (!TemplatePosList.empty()) currentPage = std::min(currentPage, int(TemplatePosList.size()));
    ShowDot(currentPage, true);

    SetDataPerPage(1, currentPage);
    if (maxPage < currentPage + 1)
        SetContainerVisible(2, false);
    else
        SetDataPerPage(2, currentPage + 1);
    if (currentPage == 1)
        SetContainerVisible(0, false);
    else
        SetDataPerPage(0, currentPage - 1);

    // Earlier turns leave the pages in rotated order; this puts pool 0 left, 1 in the middle and 2
    // right again, matching the data just written.
    for (int pool = 0; pool < kPoolCount && pool < int(Pages.size()); ++pool)
        if (Pages[size_t(pool)]) Pages[size_t(pool)]->SetLocalPosition({(pool - 1) * kPageWidth, 0, 0});
}

void LevelController::SetDataPerPage(int poolPage, int curPage)
{
    if (poolPage < 0 || poolPage >= int(PoolListController.size())) return;
    SetContainerVisible(poolPage, true);
    const int maxLevel = Config::instance ? Config::instance->MaxLevel : 0;
    const int used = curPage == maxLevel / kCellsPerPage + 1 ? maxLevel % kCellsPerPage : kCellsPerPage;
    const auto* records = SceneManager::instance ? &SceneManager::instance->AllMapData : nullptr;
    const int world = SelectedWorld();
    const auto& cells = PoolListController[size_t(poolPage)];
    for (int i = 0; i < int(cells.size()); ++i) {
        TemplateLevelController* cell = cells[size_t(i)];
        if (!cell) continue;
        // The worlds' records lie one after another, kLevelsPerWorld each: the first cell of page
        // 2 in world 1 reads record kLevelsPerWorld + kCellsPerPage.
        const int index = std::max(0, (curPage - 1) * kCellsPerPage + i + kLevelsPerWorld * world);
        if (i < used && records && index < int(records->size())) {
            cell->gameObject()->SetLocalScale(1);
            cell->InitData((*records)[size_t(index)]);
        } else {
            // Scale 0 hides the cell but leaves it active, so a later refill only has to restore
            // the scale.
            cell->gameObject()->SetLocalScale(0);
        }
    }
}

void LevelController::MoveScroll(bool isRight)
{
    // A turn past either end would show an empty page.
    if (isRight ? currentPage >= maxPage : currentPage <= 1) return;
    ShowDot(currentPage, false);
    currentPage += isRight ? 1 : -1;
    ShowDot(currentPage, true);
    // The strip has just slid by one width and been put back to 0, so moving the pages by the same
    // width keeps the picture unchanged: a page at +kPageWidth under a strip at -kPageWidth ends
    // at 0 under a strip at 0.
    const float shift = isRight ? -kPageWidth : kPageWidth;
    for (int pool = 0; pool < kPoolCount && pool < int(Pages.size()); ++pool) {
        engine::GameObject* page = Pages[size_t(pool)];
        if (!page) continue;
        float x = page->localPosition().x + shift;
        page->SetLocalPosition({x, 0, 0});
        // A page at -kPageWidth is the left neighbour and stays; the one at -2 * kPageWidth wraps
        // round to the right with new data. The extra 1 leaves room for rounding.
        if (isRight && x < -kPageWidth - 1) {
            page->SetLocalPosition({kPageWidth, 0, 0});
            if (maxPage < currentPage + 1)
                SetContainerVisible(pool, false);
            else
                SetDataPerPage(pool, currentPage + 1);
        } else if (!isRight && x > kPageWidth + 1) {
            page->SetLocalPosition({-kPageWidth, 0, 0});
            if (currentPage - 1 < 1)
                SetContainerVisible(pool, false);
            else
                SetDataPerPage(pool, currentPage - 1);
        }
    }
    // Adding kPoolCount - 1 steps back without a negative remainder: 0 becomes 2, while a forward
    // step takes 2 to 0.
    currentPoolPage = (currentPoolPage + (isRight ? 1 : kPoolCount - 1)) % kPoolCount;
}

void LevelController::OnMoveLeftComplete()
{
    if (ScrollView) ScrollView->SetLocalPosition({0, 0, 0});
    if (ScrollRect) ScrollRect->SetEnabled(true);
    // The strip moved left, which brings in the next page, hence true here and false in the
    // mirrored method.
    MoveScroll(true);
}

void LevelController::OnMoveRightComplete()
{
    if (ScrollView) ScrollView->SetLocalPosition({0, 0, 0});
    if (ScrollRect) ScrollRect->SetEnabled(true);
    MoveScroll(false);
}

void LevelController::OnEndDrag()
{
    if (!ScrollView) return;
    const float x = ScrollView->localPosition().x;
    // A pull of exactly 50 does not turn. At x = -60 the strip goes on unless this is the last
    // page; at x = 60 it goes back from page 2 onwards.
    const bool next = x < -kTurnThreshold && currentPage < maxPage;
    const bool back = x > kTurnThreshold && currentPage >= 2;
    if (!next && !back) return;
    // Dragging stays off during the slide, or it could pull the strip against the animation; both
    // completion methods turn it on again.
    if (ScrollRect) ScrollRect->SetEnabled(false);
    engine::Tweens::LocalMoveX(ScrollView, next ? -kPageWidth : kPageWidth, kTurnSeconds)->OnComplete([this, next] {
        if (next)
            OnMoveLeftComplete();
        else
            OnMoveRightComplete();
    });
}

void LevelController::OnBackClick()
{
    HideLevel();
    if (showStage) showStage();
    PlaySound(SoundManager::Click);
}

void LevelController::OnSoundClick()
{
    PlaySound(SoundManager::PlayGameBtn);
    if (!SceneManager::instance) return;
    bool on = SceneManager::instance->OnOffEffect();
    if (SoundManager::instance) SoundManager::instance->SetSound(on ? 1 : 0);
    CheckSoundIcon();
}

void LevelController::CheckSoundIcon()
{
    if (SoundIcon && SceneManager::instance)
        SoundIcon->color = screenpanel::SoundIconColor(SceneManager::instance->CheckSoundEffect());
}

void LevelController::SetContainerVisible(int poolPage, bool visible)
{
    if (poolPage < 0 || poolPage >= int(CanvasPage.size()) || !CanvasPage[size_t(poolPage)]) return;
    engine::CanvasGroup* group = CanvasPage[size_t(poolPage)];
    // A hidden page keeps its object and its place in the strip, but takes no taps.
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = group->blocksRaycasts = visible;
}

void LevelController::ShowDot(int page, bool current)
{
    // Page numbers without a dot are ignored, which lets callers run before the dots exist.
    if (page < 1 || page > int(TemplatePosList.size()) || !TemplatePosList[size_t(page - 1)]) return;
    TemplatePosList[size_t(page - 1)]->sprite = current ? CurrentPos : NormalPos;
}

std::string LevelController::DescribeJson() const
{
    return nlohmann::json{{"IsShowing", IsShowing},
                          {"currentPage", currentPage},
                          {"maxPage", maxPage},
                          {"currentPoolPage", currentPoolPage}}
        .dump();
}
