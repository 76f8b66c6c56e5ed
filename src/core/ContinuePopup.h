#pragma once
#include <string>

#include "core/SavedRound.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "ui/Popup.h"

// The offer of the round kept from an earlier start: what it was ("Continue level 12"), a small
// picture of its board as it was left, continue and decline.
class ContinuePopup : public Popup {
public:
    static inline const std::string Path = "Popups/ContinuePopup";

    engine::Text* titleText = nullptr;
    engine::GameObject* preview = nullptr;  // the board's picture is drawn into it, centred
    engine::Vec2 previewSize{640, 460};     // the box the picture fits in

    // Shows `text` and draws the board of `round`: its tiles on the board, layer by layer, with
    // the tiles that cannot be picked darkened, in the round's tile style.
    void Fill(const SavedRound& round, const std::string& text);
    // Continues the round (the play screen replaces the map) and closes.
    void OnContinueClick();
    // Forgets the round and closes.
    void OnDeclineClick();
    // Tiles drawn in the picture.
    int PreviewTiles() const { return previewTiles_; }

    void RemapReferences(const engine::CloneMap& map) override;
    std::string DescribeJson() const override;

private:
    void DrawPreview(const SavedRound& round);

    int previewTiles_ = 0;
};
