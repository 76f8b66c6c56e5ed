#pragma once
#include <string>

#include "art/Canvas.h"
#include "art/FontBook.h"
#include "tiles/TileStyle.h"

namespace tiles {

// Draws the symbol of a face (characters, dots, bamboo, winds, dragons, flowers, seasons) onto a
// tile whose face is centred at (cx, cy), in the colours of a style.
class TileFaceArt {
public:
    TileFaceArt(art::Canvas& c, const TileStyle& s, art::FontBook& fonts, float cx, float cy)
        : c_(c), s_(s), fonts_(fonts), cx_(cx), cy_(cy)
    {
    }

    // Face 0..41: characters 1-9, dots 1-9, bamboo 1-9, winds E S W N, dragons red green white,
    // flowers plum orchid chrysanthemum bamboo, seasons spring summer autumn winter.
    void Draw(int face);

private:
    void Characters(int n);
    void Dots(int n);
    void Bamboo(int n);
    void Bird();
    void Glyph(const std::string& text, float x, float y, float w, float h, art::Color color, int outline);
    void Coin(float x, float y, float r, art::Color color);
    void Stick(float ax, float ay, float bx, float by, float width, art::Color color);
    void WhiteDragon();
    void Flower(int i);
    void Season(int i);
    void CornerNumber(int n, art::Color color);

    art::Canvas& c_;
    const TileStyle& s_;
    art::FontBook& fonts_;
    float cx_, cy_;
};

}  // namespace tiles
