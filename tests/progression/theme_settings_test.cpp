/*
 * Drives the theme and settings screens inside a full scene and checks each action in the stored
 * preferences, the controllers' fields and what the pictures and audio sources show. The
 * preferences are the state everything shares: a test writes the keys, Build() starts the scene
 * over them, and the controllers then read and rewrite them. Tests that depend on start-up rebuild
 * the engine for each row of their table, while the arrow and back tests build once and reuse the
 * scene. The scene pointers in the fixture are set by Build(), so nothing may use them before it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "core/Config.h"
#include "core/LoadingController.h"
#include "core/PlayGameController.h"
#include "core/PuzzleMatchManager.h"
#include "core/SceneManager.h"
#include "core/TileSets.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "progression/HomeController.h"
#include "progression/MapStageController.h"
#include "progression/SettingController.h"
#include "progression/ThemeBackground.h"
#include "progression/ThemeController.h"
#include "scene/CampaignBuilders.h"
#include "scene/RoundBuilders.h"
#include "scene/SceneKit.h"
#include "scene/ThemeSettingsBuilder.h"
#include "ui/BaseScene.h"
#include "ui/SoundManager.h"

using engine::Preferences;

namespace {

// The theme and settings screens as the main scene builds them, beside the home, stage and play
// screens, a sound manager with one source per effect and the picture behind the screens.
class ThemeSettingsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Names such as "Backgrounds/0" and "Sounds/Click" are looked up under these roots, so
        // they have to be set before Build() loads anything.
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
    }

    // Builds everything over the preferences stored so far and runs the first frame.
    void Build()
    {
        engine::GameObject* sound = engine::GameObject::Create("SoundManager");
        std::vector<engine::AudioSource*> effects;
        // The loop includes star3, giving star3 + 1 sources, so that an effect's enum value is
        // also its index in the list, as the Click lookup below needs.
        for (int id = 0; id <= SoundManager::star3; ++id)
            effects.push_back(
                engine::GameObject::Create("Effect" + std::to_string(id), sound)->AddComponent<engine::AudioSource>());
        music_ = engine::GameObject::Create("Music", sound)->AddComponent<engine::AudioSource>();
        sounds_ = sound->AddComponentWith<SoundManager>([&](SoundManager& m) {
            m.AllSound = effects;
            m.BgMusic = music_;
        });
        // The same source the manager holds in AllSound, so its volume and playing state show
        // directly what the manager did to it.
        click_ = effects[SoundManager::Click];
        click_->clip = engine::Resources::LoadAudio("Sounds/Click");

        canvas_ = scene::kit::Canvas("MainCanvas");
        engine::GameObject::Create("Config")->AddComponentWith<Config>([](Config& c) { c.MaxLevel = 600; });
        auto* match = engine::GameObject::Create("PuzzleMatchManager")->AddComponent<PuzzleMatchManager>();
        match->BaseScene = engine::GameObject::Create("BaseScene")->AddComponentWith<BaseScene>([&](BaseScene& s) {
            s.canvas = canvas_;
        });
        // The picture starts on background 0 whatever is stored, so a test that finds another one
        // after Build() knows that start-up code replaced it.
        background_ = scene::kit::Picture("Background", canvas_, "Backgrounds/0", {0, 0}, {1080, 1920});
        home_ = scene::BuildHomeScreen(canvas_);
        stage_ = scene::BuildStageScreen(canvas_);
        play_ = scene::BuildPlayScreen(canvas_)->GetComponent<PlayGameController>();
        // These screens take the background, home, stage and play objects as arguments, so they
        // can only be built after them.
        auto screens = scene::BuildThemeSettings(canvas_, background_, home_, stage_, play_);
        theme_ = screens.theme;
        setting_ = screens.setting;
        auto* loading = scene::BuildLoadingScreen(canvas_)->GetComponent<LoadingController>();
        game_ = engine::GameObject::Create("SceneManager")->AddComponentWith<SceneManager>([&](SceneManager& s) {
            s.LoadingController = loading;
            s.PlayGameController = play_;
        });
        // Tests read volumes and the background sprite straight after Build(), with no further
        // step, so the frame that applies the stored values has to run here.
        engine::Engine::StepFrames(1);
    }

    // Whether row `row` shows on (its on pill bright, its off pill greyed).
    bool RowShowsOn(int row) const
    {
        // Each row owns two neighbouring entries, the on pill at 2 * row and the off pill at 2 *
        // row + 1; row 3 reads entries 6 and 7. A list that is too short makes at() throw instead
        // of reading past its end.
        return setting_->OnOffSetting.at(size_t(2 * row))->sprite == setting_->On &&
               setting_->OnOffSetting.at(size_t(2 * row + 1))->sprite == setting_->OffDisable;
    }
    // Not the negation of RowShowsOn: a row with only one of its pills redrawn satisfies neither,
    // so a half-updated row fails in both directions.
    bool RowShowsOff(int row) const
    {
        return setting_->OnOffSetting.at(size_t(2 * row))->sprite == setting_->OnDisable &&
               setting_->OnOffSetting.at(size_t(2 * row + 1))->sprite == setting_->Off;
    }

    engine::GameObject* canvas_ = nullptr;
    engine::Image* background_ = nullptr;
    SoundManager* sounds_ = nullptr;
    engine::AudioSource* music_ = nullptr;
    engine::AudioSource* click_ = nullptr;
    HomeController* home_ = nullptr;
    MapStageController* stage_ = nullptr;
    PlayGameController* play_ = nullptr;
    ThemeController* theme_ = nullptr;
    SettingController* setting_ = nullptr;
    SceneManager* game_ = nullptr;
};

// Compares x and y only, with a small tolerance for float rounding; a difference in depth is
// ignored.
void ExpectAt(const engine::GameObject* frame, const engine::GameObject* target)
{
    EXPECT_NEAR(frame->position().x, target->position().x, 1e-4f);
    EXPECT_NEAR(frame->position().y, target->position().y, 1e-4f);
}

// The switches as stored: 0 on, 1 off.
struct Switches {
    int music = 0, effects = 0, light = 0, shuffle = 0;
};

// Writes all four keys, so a case never depends on a value left from an earlier one.
void Store(const Switches& s)
{
    Preferences::SetInt("BG_SOUND", s.music);
    Preferences::SetInt("EFFECT_SOUND", s.effects);
    Preferences::SetInt("LIGHT", s.light);
    Preferences::SetInt("SHUFFLE", s.shuffle);
}

// A key that was never written reads as 0, which means on, matching the defaults of Switches.
Switches Stored()
{
    return {Preferences::GetInt("BG_SOUND", 0), Preferences::GetInt("EFFECT_SOUND", 0), Preferences::GetInt("LIGHT", 0),
            Preferences::GetInt("SHUFFLE", 0)};
}

TEST_F(ThemeSettingsTest, EachRowFlipsItsSwitchAppliesItAndClicksLast)
{
    struct Case {
        const char* name;
        Switches before;
        int index;
        Switches after;
        float music, sound;  // volumes afterwards
        bool dimmed;
    };
    // Switches are listed as music, effects, light, shuffle. In the third row both sounds start
    // off and index 0 is flipped: music goes from 1 to 0, its volume becomes 1, and the effects
    // stay at 1 with volume 0.
    const Case cases[] = {
        {"music off leaves the effects on", {}, 0, {1, 0, 0, 0}, 0, 1, false},
        {"music off leaves the effects off", {0, 1, 0, 0}, 0, {1, 1, 0, 0}, 0, 0, false},
        {"music back on leaves the effects off", {1, 1, 0, 0}, 0, {0, 1, 0, 0}, 1, 0, false},
        {"effects off", {}, 1, {0, 1, 0, 0}, 1, 0, false},
        {"effects on", {0, 1, 0, 0}, 1, {0, 0, 0, 0}, 1, 1, false},
        {"light off dims the background", {}, 2, {0, 0, 1, 0}, 1, 1, true},
        {"light on", {0, 0, 1, 0}, 2, {0, 0, 0, 0}, 1, 1, false},
        {"shuffle off", {}, 3, {0, 0, 0, 1}, 1, 1, false},
        {"any other index is the shuffle row", {0, 0, 0, 1}, 9, {0, 0, 0, 0}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass tears down what gtest has already set up, and the last SetUp() is paired
        // with gtest's own TearDown(), so the calls stay balanced.
        TearDown();
        SetUp();
        // Stored before Build() so that the scene starts in this state and the flip below is the
        // only change made afterwards.
        Store(c.before);
        Build();
        setting_->ShowSetting(false);
        setting_->OnChangeSetting(c.index);
        Switches now = Stored();
        EXPECT_EQ(now.music, c.after.music);
        EXPECT_EQ(now.effects, c.after.effects);
        EXPECT_EQ(now.light, c.after.light);
        EXPECT_EQ(now.shuffle, c.after.shuffle);
        EXPECT_FLOAT_EQ(music_->volume(), c.music);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("MUSIC_VOLUME", -1), c.music);
        EXPECT_FLOAT_EQ(Preferences::GetFloat("SOUND_VOLUME", -1), c.sound);
        EXPECT_FLOAT_EQ(sounds_->currentSound, c.sound);
        EXPECT_TRUE(click_->isPlaying()) << "the click plays";
        // Turning the effects off must give a click that plays at volume 0, and turning them on
        // one at volume 1. This holds only if the new volume is applied by the time the click is
        // checked, not left for a later frame.
        EXPECT_FLOAT_EQ(click_->volume(), c.sound) << "at the new effect volume";
        // Comparing the two booleans also checks the undimmed rows: there the red channel must
        // stay at full.
        EXPECT_EQ(background_->color.r < 1, c.dimmed);
        // In the order of the rows on screen, which is also the order of the indexes 0 to 3 passed
        // to OnChangeSetting.
        int flags[] = {now.music, now.effects, now.light, now.shuffle};
        for (int row = 0; row < SettingController::kRows; ++row)
            EXPECT_TRUE(flags[row] == 0 ? RowShowsOn(row) : RowShowsOff(row)) << "row " << row;
    }
}

TEST_F(ThemeSettingsTest, TheStoredSwitchesSetTheVolumesAtStartAndDrawTheRows)
{
    struct Case {
        Switches stored;
        float music, sound;
    };
    const Case cases[] = {{{}, 1, 1}, {{1, 0, 0, 0}, 0, 1}, {{0, 1, 1, 1}, 1, 0}, {{1, 1, 0, 0}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.stored.music << " effects " << c.stored.effects);
        TearDown();
        SetUp();
        Store(c.stored);
        Build();
        EXPECT_FLOAT_EQ(sounds_->currentMusic, c.music);
        EXPECT_FLOAT_EQ(music_->volume(), c.music);
        EXPECT_FLOAT_EQ(sounds_->currentSound, c.sound);
        setting_->ShowSetting(true);
        EXPECT_TRUE(setting_->isPlayGame);
        // For a switch stored as off this only proves that the row is not fully drawn as on; the
        // exact off look is checked by the flipping test above.
        EXPECT_EQ(RowShowsOn(0), c.stored.music == 0);
        EXPECT_EQ(RowShowsOn(1), c.stored.effects == 0);
        EXPECT_EQ(RowShowsOn(2), c.stored.light == 0);
        EXPECT_EQ(RowShowsOn(3), c.stored.shuffle == 0);
    }
}

TEST_F(ThemeSettingsTest, TheArrowsWrapAroundBothLists)
{
    struct Case {
        const char* name;
        bool tiles;
        int from;
        bool isLeft;
        int to;
    };
    // Tile styles run from 0 to 6 and backgrounds from 0 to 4, so left from 0 gives 6 or 4, and
    // right from the last gives 0. The middle rows check a plain step.
    const Case cases[] = {
        {"tile style 0 left", true, 0, true, 6},    {"tile style 6 right", true, 6, false, 0},
        {"tile style 3 left", true, 3, true, 2},    {"background 0 left", false, 0, true, 4},
        {"background 4 right", false, 4, false, 0}, {"background 2 right", false, 2, false, 3},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetInt(c.tiles ? "TILES" : "BACKGROUND", c.from);
        // ShowTheme() takes up the value just stored, which lets all rows share one scene: the
        // third starts from 3 although the second ended on 0.
        theme_->ShowTheme();
        if (c.tiles)
            theme_->OnChangeTile(c.isLeft);
        else
            theme_->OnChangeBg(c.isLeft);
        EXPECT_EQ(Preferences::GetInt(c.tiles ? "TILES" : "BACKGROUND", -1), c.to);
        EXPECT_EQ(c.tiles ? theme_->currentTile : theme_->currentBg, c.to);
    }
    // The picture behind the screens follows the last background at once.
    EXPECT_EQ(background_->spriteName(), "Backgrounds/3");
}

TEST_F(ThemeSettingsTest, AStoredChoiceOutOfRangeShowsItsFallbackAndStaysStored)
{
    struct Case {
        int tiles, background;
        int style, shownBackground;
    };
    // Any tile number outside 0 to 6 falls back to style 6, any background outside 0 to 4 to
    // background 0. The rows try one step beyond each end, such as 7 and 5, and the extremes of
    // int.
    const Case cases[] = {{0, 0, 0, 0}, {6, 4, 6, 4},   {-1, -1, 6, 0},
                          {7, 5, 6, 0}, {42, 99, 6, 0}, {INT_MIN, INT_MAX, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TILES " << c.tiles << " BACKGROUND " << c.background);
        TearDown();
        SetUp();
        Preferences::SetInt("TILES", c.tiles);
        Preferences::SetInt("BACKGROUND", c.background);
        Build();
        EXPECT_EQ(background_->spriteName(), "Backgrounds/" + std::to_string(c.shownBackground));
        theme_->ShowTheme();
        EXPECT_EQ(theme_->currentTile, c.style);
        EXPECT_EQ(theme_->currentBg, c.shownBackground);
        // The frames sit on the choice shown: the middle preview of the style, the background's preview.
        ExpectAt(theme_->CurTile, theme_->Style(c.style)->at(1)->gameObject());
        ExpectAt(theme_->CurBg, theme_->Bg.at(size_t(c.shownBackground))->gameObject());
        // The previews show the first faces of each style's set.
        EXPECT_EQ(theme_->Style(c.style)->at(2)->spriteName(), "Tiles/" + std::to_string(c.style) + "/2");
        // StyleOf gets the raw stored number, not the one the theme screen settled on, so both
        // must share one fallback: 42 has to give "Tiles/6/0" here too.
        EXPECT_EQ(tilesets::SpritesOf(*play_, tilesets::StyleOf(c.tiles)).at(0)->name,
                  "Tiles/" + std::to_string(c.style) + "/0");
        EXPECT_EQ(Preferences::GetInt("TILES", 0), c.tiles) << "showing rewrites nothing";
        EXPECT_EQ(Preferences::GetInt("BACKGROUND", 0), c.background);
    }
}

TEST_F(ThemeSettingsTest, BackLeadsToTheScreenThePlayerCameFrom)
{
    Build();
    struct Case {
        const char* name;
        SceneManager::ScreenEnum previous;
        bool home, stage;
    };
    const Case cases[] = {{"from home", SceneManager::ScreenEnum::Home, true, false},
                          {"from the map", SceneManager::ScreenEnum::Map, false, true},
                          {"from the level pages", SceneManager::ScreenEnum::Level, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int screen = 0; screen < 2; ++screen) {
            // Both screens are hidden first, so whichever shows afterwards was opened by the back
            // click and not left from the previous round.
            home_->HideHome();
            stage_->HideMap();
            game_->PreviousScreen = c.previous;
            if (screen == 0) {
                theme_->ShowTheme();
                theme_->OnBackClick();
                EXPECT_FALSE(theme_->IsShowing);
                // Read with no frame stepped after the click, so the screen has to vanish at once
                // rather than fade out.
                EXPECT_FLOAT_EQ(theme_->MainCanvas->alpha, 0);
            } else {
                setting_->ShowSetting(false);
                setting_->OnBackClick();
                EXPECT_FLOAT_EQ(setting_->MainCanvas->alpha, 0);
            }
            EXPECT_EQ(home_->IsShowing, c.home);
            EXPECT_EQ(stage_->IsShowing, c.stage);
        }
    }
}

}  // namespace
