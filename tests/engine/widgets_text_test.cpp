/*
 * Checks rich text parsing, hex colours and Image sprite handling. ParseRich cuts a string into
 * spans that carry text, size, colour and bold, and a table compares them with what each input
 * should give. StripTags has to agree with it: for random input its result must equal the span
 * texts joined. In both, a tag that does not parse stays in the output as plain text. The Image
 * tests capture log warnings so that a failed sprite lookup can be asserted.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "support/EngineRoot.h"

using namespace engine;

namespace {

constexpr float Base = 40;
constexpr Color Ink = Color::Black();

// The defaults match the base style handed to ParseRich, so a table row names only what its tags
// change.
struct ExpectedSpan {
    std::string text;
    float size = Base;
    Color color = Ink;
    bool bold = false;
};

struct RichCase {
    const char* name;
    std::string input;
    std::vector<ExpectedSpan> spans;
};

Color Hex(const char* hex)
{
    Color c;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(Color::FromHex(hex, c)) << hex;
    return c;
}

TEST(WidgetsRichText, ParsesTagsAndKeepsBrokenOnesAsText)
{
    const Color red = Hex("#FF0000"), blue = Hex("#0000FF"), green = Hex("#00FF00");
    // Closing a tag returns to the enclosing style: in the nested case z goes back to size 50
    // after y at 30. A closer with nothing open is text. A lone less-than does not swallow what
    // follows, so "<<b>x" gives "<" and then a bold x. Neighbours that end up with the same style
    // become one span, as in "a<b></b>b".
    const std::vector<RichCase> cases = {
        {"plain", "plain", {{"plain"}}},
        {"empty", "", {}},
        {"size", "a<size=60>b</size>c", {{"a"}, {"b", 60}, {"c"}}},
        {"decimal size", "<size=12.5>x</size>", {{"x", 12.5f}}},
        {"colour", "<color=#FF0000>red</color>!", {{"red", Base, red}, {"!"}}},
        {"colour with alpha", "<color=#00FF0080>x</color>", {{"x", Base, {0, 1, 0, 128 / 255.0f}}}},
        {"bold", "<b>bold</b> no", {{"bold", Base, Ink, true}, {" no"}}},
        {"nested as a stack",
         "<size=50><color=#0000FF>x<size=30>y</size>z</color></size>w",
         {{"x", 50, blue}, {"y", 30, blue}, {"z", 50, blue}, {"w"}}},
        {"tag names ignore case", "<B>x</B>", {{"x", Base, Ink, true}}},
        {"unclosed tag runs to the end", "<b>open", {{"open", Base, Ink, true}}},
        {"lone less-than", "a < b", {{"a < b"}}},
        {"unterminated tag", "x<size=12", {{"x<size=12"}}},
        {"empty size", "<size=>x", {{"<size=>x"}}},
        {"zero size", "<size=0>x", {{"<size=0>x"}}},
        {"negative size", "<size=-3>x", {{"<size=-3>x"}}},
        {"exponent size", "<size=1e9>x", {{"<size=1e9>x"}}},
        {"bad hex colour", "<color=#zz>x</color>", {{"<color=#zz>x</color>"}}},
        {"short hex colour", "<color=#FFF>x", {{"<color=#FFF>x"}}},
        {"unknown tag", "<i>x</i>", {{"<i>x</i>"}}},
        {"stray closer", "</b>x</size>", {{"</b>x</size>"}}},
        {"less-than before a tag", "<<b>x", {{"<"}, {"x", Base, Ink, true}}},
        {"empty tag", "<>", {{"<>"}}},
        {"chinese", "你好<color=#00FF00>世界</color>", {{"你好"}, {"世界", Base, green}}},
        {"tags that change nothing merge", "a<b></b>b", {{"ab"}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Text::Span> spans = Text::ParseRich(c.input, Base, Ink, false);
        // Fatal on a mismatch, since the loop below indexes both lists by the same count.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_FLOAT_EQ(spans[i].size, c.spans[i].size);
            EXPECT_EQ(spans[i].color, c.spans[i].color);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
        }
    }
}

TEST(WidgetsRichText, StripTagsDropsOnlyValidTags)
{
    EXPECT_EQ(Text::StripTags("<size=60>得分</size> <color=#FFCC00>+10</color>"), "得分 +10");
    EXPECT_EQ(Text::StripTags("1 < 2 <i>x</i> <size=>"), "1 < 2 <i>x</i> <size=>");
    // Well formed but with nothing open, so it stays. Stripping has to follow which tags are open,
    // not just their spelling.
    EXPECT_EQ(Text::StripTags("</color>"), "</color>");
}

TEST(WidgetsRichText, BaseBoldAppliesEverywhere)
{
    auto spans = Text::ParseRich("a<size=20>b", Base, Ink, true);
    // The unclosed size tag changes the size alone and leaves the base bold in force.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_TRUE(spans[0].bold);
    EXPECT_TRUE(spans[1].bold);
}

// Random mixes of tag fragments, multi-byte text and stray bytes must never crash, and the
// stripped text is always the spans joined.
TEST(WidgetsRichText, SurvivesRandomInput)
{
    // Whole tags are mixed with fragments, so joins yield valid, nearly valid and broken tags.
    // "\xE4\xBD" is the first two of the three bytes of 你.
    const std::vector<std::string> pieces = {
        "<",        ">",      "/",        "=",    "#",  "size", "color",  "b",  "FF",  "0",    "9",
        "zz",       "你",     "\xE4\xBD", "\xFF", "\n", " ",    "<size=", "</", "<b>", "</b>", "<color=#00ff00>",
        "</color>", "</size>"};
    // The seed is fixed and mt19937 output is set by the C++ standard, so a failing round repeats
    // on the next run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        // 0 to 15 pieces, so empty input comes up as well.
        int n = static_cast<int>(rng() % 16);
        for (int i = 0; i < n; ++i) input += pieces[rng() % pieces.size()];
        std::vector<Text::Span> spans = Text::ParseRich(input, Base, Ink, false);
        std::string joined;
        for (const Text::Span& s : spans) {
            EXPECT_FALSE(s.text.empty()) << input;
            EXPECT_GT(s.size, 0) << input;
            joined += s.text;
        }
        EXPECT_EQ(joined, Text::StripTags(input)) << input;
        EXPECT_LE(joined.size(), input.size()) << input;
    }
}

TEST(WidgetsColor, FromHexAcceptsOnlyTheTwoForms)
{
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Six digits give an opaque colour and eight add alpha, in either letter case: 80 is 128,
    // hence 128 / 255. The whole string has to match, so seven digits or a trailing space fail.
    const std::vector<Case> cases = {
        {"#FFFFFF", true, {1, 1, 1, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#00Ff00", true, {0, 1, 0, 1}},
        {"FFFFFF", false, {}},
        {"#FFF", false, {}},
        {"#GG0000", false, {}},
        {"#FFFFFF0", false, {}},
        {"#FFFFFF00 ", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Starts from a value that no accepted row expects, so a write during a failed parse would
        // show.
        Color out{0.25f, 0.25f, 0.25f, 0.25f};
        EXPECT_EQ(Color::FromHex(c.text, out), c.ok);
        if (c.ok)
            EXPECT_EQ(out, c.color);
        else
            EXPECT_EQ(out, (Color{0.25f, 0.25f, 0.25f, 0.25f})) << "left untouched";
    }
}

class WidgetsImage : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        // Echo is global, so TearDown turns it back on for the tests that follow.
        Log::SetEcho(false);
        logId_ = Log::Subscribe([this](const std::string& c, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings_.push_back(c);
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it must be gone before the fixture is.
        Log::Unsubscribe(logId_);
        Log::SetEcho(true);
        EngineRoot::TearDown();
    }
    int logId_ = 0;
    std::vector<std::string> warnings_;
};

TEST_F(WidgetsImage, MissingSpriteWarnsWithThePathAndClears)
{
    auto* image = GameObject::CreateUI("Icon", nullptr)->AddComponent<Image>();
    // Starts with a sprite in place, so the failed lookup is seen to clear it rather than keep the
    // old one.
    image->SetSprite(std::make_shared<Sprite>(Sprite{"Old", "", 4, 4}));
    image->SetSprite("No/Such/Sprite");
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(image->spriteName(), "");
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("No/Such/Sprite"), std::string::npos);
}

TEST_F(WidgetsImage, NativeSizeIsTheSpritePixelSize)
{
    GameObject* obj = GameObject::CreateUI("Icon", nullptr, {10, 10});
    auto* image = obj->AddComponent<Image>();
    image->SetNativeSize();  // no sprite: unchanged
    EXPECT_EQ(obj->size(), (Vec2{10, 10}));
    // Unequal sides would expose swapped width and height.
    image->SetSprite(std::make_shared<Sprite>(Sprite{"Tiles/1", "", 64, 32}));
    image->SetNativeSize();
    EXPECT_EQ(obj->size(), (Vec2{64, 32}));
}

}  // namespace
