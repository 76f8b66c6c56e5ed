/*
 * Holds the table of colours and decor that TilePainter reads, one row per tile set, handed out by
 * reference from a single shared list.
 */
#include "tiles/TileStyle.h"

namespace tiles {

using art::Hex;

// A row's position is its set number, and main.cpp also uses it as the output folder: "jade" at
// index 1 goes to Tiles/1/. Reordering rows therefore changes which set a stored preference value
// selects.
const std::vector<TileStyle>& AllTileStyles()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Values fill the TileStyle fields by position, and swapped neighbouring colours still
    // compile. Rows with FaceDecor::None give Hex(0) as a filler, since Body reads decorColor only
    // for the other decors.
    static const std::vector<TileStyle> styles = {
        {"classic ivory", Hex(0xFFFBEF), Hex(0xF0E4C8), Hex(0xB9A57E), Hex(0xFFFFFF, 0.9f), Hex(0xEADDBB),
         Hex(0x23865A), 0.45f, Hex(0x1C2638), Hex(0xC92A2E), Hex(0x1B8749), Hex(0x1E5BAA), Hex(0xFFFFFF, 0.85f),
         Hex(0x23865A), FaceDecor::None, Hex(0)},
        {"jade", Hex(0xE9F7EE), Hex(0xB9E0C9), Hex(0x6FAE8C), Hex(0xFFFFFF, 0.8f), Hex(0x9FD0B4), Hex(0x16694C), 0.4f,
         Hex(0x0D4432), Hex(0xC0392B), Hex(0x0E7A44), Hex(0x1B5A8A), Hex(0xFFFFFF, 0.7f), Hex(0x1F7A5A),
         FaceDecor::Marble, Hex(0x3E9C72, 0.10f)},
        {"night gold", Hex(0x343A5C), Hex(0x1C1F36), Hex(0xC9A44C), Hex(0xFFFFFF, 0.25f), Hex(0x3C3656), Hex(0x121020),
         0.35f, Hex(0xEFC76A), Hex(0xFF7B6B), Hex(0x72E3A8), Hex(0x86BCFF), Hex(0x000000, 0.55f), Hex(0x2A2448),
         FaceDecor::InnerLine, Hex(0xC9A44C, 0.55f)},
        {"pastel candy", Hex(0xFFF5F9), Hex(0xFBD9E8), Hex(0xEBA6C4), Hex(0xFFFFFF, 0.9f), Hex(0xF6C3D8), Hex(0xA890E6),
         0.5f, Hex(0x553A70), Hex(0xE2457C), Hex(0x22A077), Hex(0x4A7DDB), Hex(0xFFFFFF, 0.85f), Hex(0xB49CEB),
         FaceDecor::None, Hex(0)},
        {"wood", Hex(0xF0D3A4), Hex(0xD5A86E), Hex(0x8E5F33), Hex(0xFFF3DC, 0.6f), Hex(0xB98350), Hex(0x5E3519), 0.45f,
         Hex(0x341D0C), Hex(0xA8231A), Hex(0x3C6A1C), Hex(0x264C7C), Hex(0xFFF0D6, 0.55f), Hex(0x7A4A26),
         FaceDecor::Grain, Hex(0x8A5A2E, 0.16f)},
        {"porcelain", Hex(0xFFFFFF), Hex(0xE6EEF8), Hex(0x9FB5D8), Hex(0xFFFFFF, 1.0f), Hex(0xD9E4F3), Hex(0x234C9C),
         0.45f, Hex(0x1C3C8C), Hex(0xC0303C), Hex(0x17808A), Hex(0x2452B4), Hex(0xFFFFFF, 0.9f), Hex(0x234C9C),
         FaceDecor::InnerLine, Hex(0x3A66C0, 0.45f)},
        {"red lacquer", Hex(0xC02A30), Hex(0x7C1217), Hex(0xE3B75A), Hex(0xFFE2B0, 0.35f), Hex(0x5A0C11), Hex(0x260407),
         0.4f, Hex(0xF6D57E), Hex(0xFFF1D2), Hex(0xA6EBB8), Hex(0xA8CFFF), Hex(0x3A0407, 0.6f), Hex(0x3A0709),
         FaceDecor::InnerLine, Hex(0xE3B75A, 0.6f)},
    };
    return styles;
}

}  // namespace tiles
