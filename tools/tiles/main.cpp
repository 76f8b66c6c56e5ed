// Writes the seven tile sets: <out>/Tiles/<set>/<face>.png for faces 0..41 and <set>/blank.png,
// and the white tile shape and face light every set shares: <out>/Tiles/shape.png, light.png and ring.png.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "art/FontBook.h"
#include "tiles/TilePainter.h"
#include "tiles/TileStyle.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    SDL_Init(0);
    bool ok = true;
    {
        // The fonts must close before SDL_ttf shuts down.
        art::FontBook fonts;
        if (!fonts.Ok()) return 1;
        const auto& styles = tiles::AllTileStyles();
        for (size_t set = 0; set < styles.size(); ++set) {
            tiles::TilePainter painter(styles[set], fonts);
            const std::string dir = out + "/Tiles/" + std::to_string(set) + "/";
            for (int face = 0; face < tiles::kFaceCount; ++face)
                ok = painter.Face(face).SavePng(dir + std::to_string(face) + ".png") && ok;
            ok = painter.Back().SavePng(dir + "blank.png") && ok;
        }
        ok = tiles::TilePainter::Shape().SavePng(out + "/Tiles/shape.png") && ok;
        ok = tiles::TilePainter::Light().SavePng(out + "/Tiles/light.png") && ok;
        ok = tiles::TilePainter::Ring().SavePng(out + "/Tiles/ring.png") && ok;
    }
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
