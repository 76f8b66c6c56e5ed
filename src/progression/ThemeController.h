#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"

class HomeController;
class MapStageController;
class TileSets;
class ThemeBackground;

// The theme screen: the player picks one of the seven tile sets and one of the backgrounds, each
// shown by a preview. A choice is stored at once ("TILES", "BACKGROUND"); the next board deals
// the chosen set and the picture behind the screens changes with the background.
class ThemeController : public engine::Component {
public:
    static inline ThemeController* instance = nullptr;

    engine::CanvasGroup* MainCanvas = nullptr;  // the screen panel
    // Previews of tile styles 0..6, at least three images each.
    std::vector<engine::Image*> Tile1, Tile2, Tile3, Tile4, Tile5, Tile6, Tile7;
    std::vector<engine::Image*> Bg;  // every image under BgHolder, collected when first active
    std::vector<std::shared_ptr<const engine::Sprite>> ListBg;  // the background choices
    engine::GameObject* BgHolder = nullptr;
    engine::GameObject* CurTile = nullptr;  // selection frames
    engine::GameObject* CurBg = nullptr;
    bool IsShowing = false;
    int currentTile = 0, currentBg = 0;

    // Collaborators set in the scene: the tile-set catalogue; the screens to go back to; the
    // picture behind the screens.
    TileSets* tileSets = nullptr;
    HomeController* home = nullptr;
    MapStageController* stage = nullptr;
    ThemeBackground* background = nullptr;

    void Awake() override;
    // Collects the background previews under BgHolder.
    void Start() override;
    void OnDestroy() override;
    std::string DescribeJson() const override;

    // Shows the screen and draws the previews.
    void ShowTheme();
    // Hides the screen.
    void HideTheme();
    // Click sound, hides, then the stage screen when the player came from it, else the home screen.
    void OnBackClick();
    // Draws the previews (three tiles of every style, every background), then SetData.
    void InitUi();
    // Reads the stored choices and moves both selection frames onto them; a stored value out of
    // range shows its fallback (tile set 6, background 0) without rewriting the stored value.
    void SetData();
    // The arrows: the previous or next style, wrapping between 0 and 6; stored.
    void OnChangeTile(bool isLeft);
    // The arrows: the previous or next background, wrapping at both ends; stored.
    void OnChangeBg(bool isLeft);
    // A tap on a style's or a background's preview: that choice is stored.
    void OnTileClick(int index);
    void OnBgClick(int index);

    // The previews of style `style` (0..6), or null.
    std::vector<engine::Image*>* Style(int style);

private:
    void Stored();
};
