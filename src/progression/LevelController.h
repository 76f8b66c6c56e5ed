#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

class TemplateLevelController;

// The level pages of one world: pages of 20 level cells the player swipes through, drawn on
// three containers that rotate as a carousel, with one dot per page. The cells and dots are made
// once, when the screen is first active; the page shown follows the player's progress.
class LevelController : public engine::Component {
public:
    static constexpr int kCellsPerPage = 20;
    static constexpr int kLevelsPerWorld = 60;
    static constexpr float kPageWidth = 800;

    static inline LevelController* instance = nullptr;

    engine::CanvasGroup* Level = nullptr;         // the screen panel, taken from its own object
    engine::GameObject* TemplateLevel = nullptr;  // the cell prototype (inactive)
    std::vector<engine::GameObject*> Pages;       // left, centre, right containers
    std::vector<engine::CanvasGroup*> CanvasPage;
    std::vector<std::vector<TemplateLevelController*>> PoolListController;
    engine::ScrollRect* ScrollRect = nullptr;   // the horizontal drag area
    engine::GameObject* ScrollView = nullptr;   // the strip holding the containers
    engine::GameObject* PosScroll = nullptr;    // parent of the page dots
    engine::GameObject* TemplatePos = nullptr;  // the dot prototype (inactive)
    std::vector<engine::Image*> TemplatePosList;
    std::shared_ptr<const engine::Sprite> CurrentPos, NormalPos;
    int currentPage = 0;
    int currentPoolPage = 1;
    int maxPage = 0;
    engine::Text* StarText = nullptr;
    engine::Text* MapName = nullptr;
    bool IsShowing = false;
    engine::Image* SoundIcon = nullptr;
    // Shows the stage screen (set by the scene). Empty: nothing.
    std::function<void()> showStage;

    // Becomes the instance and takes the panel's canvas group.
    void Awake() override;
    // The page count, the cells, the first page and the dots.
    void Start() override;
    // Notices the end of a drag of the strip.
    void Update() override;
    void OnDestroy() override;

    // Refreshes the sound icon, shows the panel and redraws the pages.
    void ShowLevel();
    // Hides the panel and records Level as the screen the player left.
    void HideLevel();
    // The page of the player's level, the world name and the won levels.
    void ResetUi();
    // Picks the page of the player's level and fills the three containers around it.
    void InitLevel();
    // Fills container `poolPage` with page `curPage` of the selected world.
    void SetDataPerPage(int poolPage, int curPage);
    // Turns the carousel one page to the next (isRight) or previous page.
    void MoveScroll(bool isRight);
    void OnMoveLeftComplete();
    void OnMoveRightComplete();
    // At the end of a drag: a strip pulled past 50 units turns the page when there is one.
    void OnEndDrag();
    // The back button: hides the pages and shows the stage screen.
    void OnBackClick();
    // As the home screen's sound switch.
    void OnSoundClick();
    // Icon colour: white when sound effects are on, grey when off.
    void CheckSoundIcon();

    // Makes the 3 x 20 cells from TemplateLevel.
    void InstanceObjectPool();
    // Makes one dot per page from TemplatePos.
    void InitScrollPos();

    std::string DescribeJson() const override;

private:
    void SetContainerVisible(int poolPage, bool visible);
    void ShowDot(int page, bool current);
    bool started_ = false;
    bool wasDragging_ = false;
};
