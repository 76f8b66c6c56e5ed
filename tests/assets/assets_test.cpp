// The build generates every picture and sound; these checks catch a generator that silently
// stopped writing some of them or wrote them at the wrong size.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The folder is fixed at compile time by the macro, so the test finds the generated files from
// whatever directory it is started in.
const std::string kGen = std::string(MAHJONG_BIN_DIR) + "/gen/";

// PNG stores numbers with the highest byte first: 00 00 04 38 gives 4 * 256 + 56 = 1080.
std::uint32_t BigEndian32(const unsigned char* p)
{
    return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
// WAV stores numbers with the lowest byte first: 44 AC 00 00 gives 68 + 172 * 256 = 44100.
std::uint32_t LittleEndian32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Width and height from a PNG's IHDR chunk; {0, 0} when the file is missing or not a PNG.
std::pair<int, int> PngSize(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    // The first 24 bytes hold the 8-byte signature, the chunk's length and type, then width at 16
    // and height at 20. A missing or shorter file fails the read, and the bytes are then not
    // examined.
    if (!f.read(reinterpret_cast<char*>(h), 24) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G' ||
        std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return {0, 0};
    return {int(BigEndian32(h + 16)), int(BigEndian32(h + 20))};
}

// Length in seconds of a 16-bit PCM WAV with the canonical 44-byte header and `channels`
// channels; -1 when invalid.
double WavSeconds(const std::string& path, int wantChannels = 1)
{
    std::ifstream f(path, std::ios::binary);
    unsigned char h[44] = {};
    // The fixed offsets hold only when "data" starts at byte 36; a file with a longer format chunk
    // or another chunk before the data counts as invalid.
    if (!f.read(reinterpret_cast<char*>(h), 44) || std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h + 8), 4) != "WAVE" ||
        std::string(reinterpret_cast<char*>(h + 36), 4) != "data")
        return -1;
    std::uint32_t rate = LittleEndian32(h + 24), bytes = LittleEndian32(h + 40);
    int channels = h[22] | (h[23] << 8), bits = h[34] | (h[35] << 8);
    // Also keeps a zero rate out of the division below.
    if (rate == 0 || channels != wantChannels || bits != 16) return -1;
    // A 16-bit sample takes 2 bytes, so 176400 bytes at 44100 Hz last 2 seconds in mono and 1
    // second in stereo.
    return double(bytes) / (rate * 2 * channels);
}

// The path is relative to the generated folder and has no extension; the check adds ".png".
struct Picture {
    std::string path;
    int w, h;
};

// Accepted length range, both ends included. Channels default to mono, so only the stereo music
// has to name a count.
struct Sound {
    std::string name;
    double minSeconds, maxSeconds;
    int channels = 1;
};

// Collects the whole list of expected files first and then checks it with EXPECT, so one run
// reports every missing or wrong file by name. A new resource is covered only once it is listed
// here.
TEST(GeneratedAssets, EveryResourceExistsWithItsSize)
{
    std::vector<Picture> pictures;
    // Seven sets of 42 faces and a blank make 7 * 43 = 301 pictures, from Tiles/0/0 to
    // Tiles/6/blank.
    for (int set = 0; set < 7; ++set) {
        for (int face = 0; face < 42; ++face)
            pictures.push_back({"Tiles/" + std::to_string(set) + "/" + std::to_string(face), 128, 160});
        pictures.push_back({"Tiles/" + std::to_string(set) + "/blank", 128, 160});
    }
    // Five colours in three states give 15 buttons, all of one size.
    for (std::string c : {"green", "orange", "blue", "red", "purple"})
        for (std::string s : {"", "_pressed", "_disabled"}) pictures.push_back({"UI/button_" + c + s, 380, 150});
    for (std::string icon : {"sound",      "sound_off",  "music",       "music_off",
                             "settings",   "hint",       "undo",        "redo",
                             "shuffle",    "pause",      "home",        "back",
                             "close",      "play",       "gift",        "lock",
                             "star_on",    "star_off",   "cup_none",    "cup_bronze",
                             "cup_silver", "cup_gold",   "red_packet",  "tick",
                             "badge_new",  "arrow_left", "arrow_right", "calendar",
                             "trophy",     "day_done",   "theme",       "shuffle_disabled"})
        pictures.push_back({"UI/" + icon, 128, 128});
    for (int d = 0; d < 10; ++d) pictures.push_back({"UI/digit_" + std::to_string(d), 80, 110});
    for (int b = 0; b < 5; ++b) pictures.push_back({"Backgrounds/" + std::to_string(b), 1080, 1920});
    for (int m = 0; m < 3; ++m) pictures.push_back({"Map/chunk_" + std::to_string(m), 1080, 1920});
    const std::vector<Picture> kit = {{"UI/wheel", 720, 720},
                                      {"UI/wheel_pointer", 120, 170},
                                      {"UI/avatar_0", 256, 256},
                                      {"UI/avatar_1", 256, 256},
                                      {"UI/level_button", 160, 170},
                                      {"UI/level_button_locked", 160, 170},
                                      {"UI/level_button_current", 160, 170},
                                      {"UI/toggle_on", 180, 96},
                                      {"UI/toggle_off", 180, 96},
                                      {"UI/setting_on", 200, 100},
                                      {"UI/setting_off_disabled", 200, 100},
                                      {"UI/popup_frame", 960, 1240},
                                      {"UI/ribbon", 780, 180},
                                      {"UI/panel_small", 640, 420},
                                      {"UI/panel_inner", 800, 400},
                                      {"UI/bar_dark", 1080, 180},
                                      {"UI/progress_frame", 640, 64},
                                      {"UI/progress_fill", 620, 44},
                                      {"UI/white", 8, 8},
                                      {"UI/glow", 256, 256},
                                      {"UI/tile_select", 128, 160},
                                      {"UI/day_cell", 126, 124},
                                      {"UI/day_block", 126, 124},
                                      {"UI/day_select", 148, 146}};
    pictures.insert(pictures.end(), kit.begin(), kit.end());
    for (const Picture& p : pictures) {
        // A missing or unreadable picture comes back as 0 x 0 and so fails both comparisons.
        auto [w, h] = PngSize(kGen + p.path + ".png");
        EXPECT_EQ(w, p.w) << p.path;
        EXPECT_EQ(h, p.h) << p.path;
    }

    std::vector<Sound> sounds;
    // The wide bounds do not pin a length; they catch a nearly empty effect or one that runs on
    // far too long.
    for (std::string fx : {"FlipCard", "MatchCard", "MatchJoker", "AddStar", "OpenPopup", "NoMatch", "Win", "Lose",
                           "Click", "Bonus", "Daily", "PlayGameBtn", "star1", "star2", "star3", "Mismatch"})
        sounds.push_back({fx, 0.03, 4.0});
    sounds.push_back({"Bgm_LevelScene", 30.0, 90.0, 2});
    sounds.push_back({"Bgm_GameScene1", 30.0, 90.0, 2});
    for (const Sound& s : sounds) {
        // An invalid file gives -1, which is below every minimum and fails the first check.
        double len = WavSeconds(kGen + "Sounds/" + s.name + ".wav", s.channels);
        EXPECT_GE(len, s.minSeconds) << s.name;
        EXPECT_LE(len, s.maxSeconds) << s.name;
    }

    std::ifstream path(kGen + "Map/path.json");
    // A missing file reads as no text, so the search below fails for it too.
    std::string text((std::istreambuf_iterator<char>(path)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"places\""), std::string::npos);
}

}  // namespace
