#include "core/CardTemplateController.h"

#include "core/PlayGameController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace {

// A blocked tile is dimmed under a cool veil light enough for its face to read in every set
// (three quarters black hid the darker sets, the Night set above all); a free one is lifted by a
// warm light on its face.
constexpr engine::Color kBlockedColor{0.05f, 0.05f, 0.12f, 0.46f};
constexpr engine::Color kFreeColor{1, 0.96f, 0.82f, 0.2f};

// A lasting blank record lets Card() return a reference even when there is no controller or the id
// is out of range.
const board::CardBase kBlankCard{};

}  // namespace

const board::CardBase& CardTemplateController::Card() const
{
    if (!MainController || CurrentCard < 0 || CurrentCard >= MainController->Board().TileCount()) return kBlankCard;
    return MainController->Board().Card(CurrentCard);
}

void CardTemplateController::LockClick(bool lockClick)
{
    if (!Block) return;
    ShowOverlay(!lockClick);
    Block->raycastTarget = lockClick;
}

void CardTemplateController::HightLight()
{
    if (Block) ShowOverlay(Card().CanClick);
}

void CardTemplateController::ShowOverlay(bool free)
{
    // Without the shared pictures (a bare test scene) the overlay keeps the sprite it was given.
    const auto& sprite = free ? LightSprite : ShapeSprite;
    if (sprite) Block->SetSprite(sprite);
    Block->color = free ? kFreeColor : kBlockedColor;
}

void CardTemplateController::ResetImageCardIndex()
{
    if (!CardIndex || !MainController) return;
    int face = Card().CardIndex;
    const auto& sprites = MainController->MainSpriteCard;
    // A face number outside the sprite list clears the picture instead of leaving the previous
    // face on show.
    CardIndex->SetSprite(face >= 0 && static_cast<size_t>(face) < sprites.size() ? sprites[face] : nullptr);
}

void CardTemplateController::IgnoreClick(bool ignore)
{
    if (CardIndex) CardIndex->raycastTarget = !ignore;
}

void CardTemplateController::RemapReferences(const engine::CloneMap& map)
{
    CardIndex = map.Map(CardIndex);
    Block = map.Map(Block);
    BindButtons();
}

void CardTemplateController::BindButtons()
{
    // The copied listeners still point at the prototype; every tile answers for itself.
    if (CardIndex) {
        if (auto* face = CardIndex->GetComponent<engine::Button>()) {
            face->onClick.RemoveAllListeners();
            // The controller is looked up when the tap arrives, so it may be set after the
            // binding, as CreateTiles does.
            face->onClick.AddListener("PlayGameController.OnSelectCardClick", [this] {
                if (MainController) MainController->OnSelectCardClick(this);
            });
        }
    }
    if (Block) {
        if (auto* overlay = Block->GetComponent<engine::Button>()) {
            overlay->onClick.RemoveAllListeners();
            overlay->onClick.AddListener("PlayGameController.OnBlockClick", [this] {
                if (MainController) MainController->OnBlockClick();
            });
        }
    }
}
