/*
 * Exercises asset lookup in a stack of root folders: paths without extension, folder listings, and
 * sprites and sounds whose properties are read from file headers. Instead of shipping sample
 * files, the helpers at the top assemble small PNG and WAV files byte by byte, and the fixture
 * writes them into two temporary roots. Roots are searched in the order given, and the roots and
 * log are global, so TearDown empties the list before deleting the folder. Warnings are recorded
 * because refused paths must be reported.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogType;
using engine::Resources;

namespace {

// The CRC-32 that PNG chunks carry, computed bit by bit without a table.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string LittleEndian(uint32_t v, int bytes = 4)
{
    // Emits the lowest byte first and drops what lies above the requested count: 8 in two bytes is
    // 08 00.
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
    return out;
}

std::string Chunk(const std::string& type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data together.
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// A complete grey PNG of the given size: IHDR, one stored (uncompressed) zlib block, IEND.
std::string TinyPng(uint32_t width, uint32_t height)
{
    std::string raw;
    // Each row starts with filter byte 0, followed by one grey byte per pixel; a 3 by 2 picture
    // gives 2 * (1 + 3) = 8 bytes.
    for (uint32_t y = 0; y < height; ++y) raw += '\0' + std::string(width, '\x80');
    // Adler-32, the checksum at the end of a zlib stream: a sums the bytes, b sums the values of
    // a, both modulo 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // Byte 1 marks a final stored block; then come the length and its complement, 08 00 F7 FF for
    // 8 bytes. The length has 16 bits, so raw must stay below 65536 bytes.
    std::string zlib = std::string("\x78\x01", 2) + '\x01' + LittleEndian(uint32_t(raw.size()), 2) +
                       LittleEndian(uint32_t(~raw.size()), 2) + raw + BigEndian(b << 16 | a);
    // Bit depth 8 and colour type 0, which is grey without alpha. The explicit length 5 is needed
    // because the text contains zero bytes.
    std::string ihdr = BigEndian(width) + BigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", zlib) + Chunk("IEND", "");
}

// 16-bit mono PCM with an odd-sized chunk before the samples, to exercise chunk padding.
std::string Wav(uint32_t sampleRate, uint32_t samples)
{
    // Format 1 (PCM), one channel, then rate, bytes per second, bytes per frame and bits per
    // sample. Two bytes a sample make the byte rate twice the sample rate.
    std::string fmt = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(sampleRate) +
                      LittleEndian(sampleRate * 2) + LittleEndian(2, 2) + LittleEndian(16, 2);
    // The LIST chunk declares 3 bytes but takes 4, since chunks are padded to even length. A
    // reader that skips just 3 misses the "data" tag.
    std::string body = "WAVE" + std::string("fmt ") + LittleEndian(16) + fmt + "LIST" + LittleEndian(3) + "abc" + '\0' +
                       "data" + LittleEndian(samples * 2) + std::string(samples * 2, '\0');
    return "RIFF" + LittleEndian(uint32_t(body.size())) + body;
}

// Two asset roots in a temporary folder; the first one wins.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "resources-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        base_ = mkdtemp(pattern.data());
        first_ = base_ / "packed";
        second_ = base_ / "generated";
        Resources::SetRoots({first_.string(), second_.string()});
        Log::SetEcho(false);
        logId_ = Log::Subscribe([this](const std::string& c, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings_.push_back(c);
        });
    }
    void TearDown() override
    {
        Log::Unsubscribe(logId_);
        Log::SetEcho(true);
        // The roots are global; emptied here, they do not point later tests at a deleted folder.
        Resources::SetRoots({});
        fs::remove_all(base_);
    }
    static void Write(const fs::path& file, const std::string& content)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    fs::path base_, first_, second_;
    int logId_ = 0;
    std::vector<std::string> warnings_;
};

TEST_F(ResourcesTest, FindsByPathWithoutExtensionFirstRootFirst)
{
    Write(second_ / "Config/game.json", "second");
    EXPECT_EQ(Resources::LoadText("Config/game"), "second");
    // The same path was just answered from the second root, so the lookup must notice the new file
    // in the first one rather than repeat its earlier answer.
    Write(first_ / "Config/game.json", "first");
    Write(first_ / "Config/notes", "plain");
    Write(first_ / "Config/picture.png", "not text");
    EXPECT_EQ(Resources::LoadText("Config/game"), "first");
    EXPECT_EQ(Resources::LoadText("Config/notes"), "plain");
    // The file exists, but .png is not a text extension, so the text lookup answers nothing.
    EXPECT_EQ(Resources::LoadText("Config/picture"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Config/absent"), std::nullopt);
    EXPECT_EQ(Resources::FindFile("Config/picture", {"png"}), (first_ / "Config/picture.png").string());
}

TEST_F(ResourcesTest, FolderListingIsSortedAndMergedAcrossRoots)
{
    Write(first_ / "Level/2.json", "two");
    Write(first_ / "Level/1.txt", "one");
    Write(first_ / "Level/art.png", "skip");
    Write(first_ / "Level/Deeper/4.txt", "not a direct child");
    Write(second_ / "Level/1.txt", "shadowed");
    Write(second_ / "Level/3.csv", "three");

    auto texts = Resources::LoadAllText("Level");
    using Texts = std::vector<std::pair<std::string, std::string>>;
    // "Level/1" comes from the first root and hides the second root's copy, "Level/3" exists only
    // in the second. The picture and the file one folder deeper are left out.
    EXPECT_EQ(texts, (Texts{{"Level/1", "one"}, {"Level/2", "two"}, {"Level/3", "three"}}));
    EXPECT_EQ(Resources::LoadAllText("Level/"), texts);
    EXPECT_TRUE(Resources::LoadAllText("Missing").empty());
}

TEST_F(ResourcesTest, SpritesTakeTheirSizeFromThePngAndAreCached)
{
    Write(first_ / "Tiles/0/12.png", TinyPng(3, 2));
    auto sprite = Resources::LoadSprite("Tiles/0/12");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Tiles/0/12");
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_TRUE(fs::path(sprite->file).is_absolute());
    // Compares pointers: the second load must hand out the same sprite, not an equal one.
    EXPECT_EQ(Resources::LoadSprite("Tiles/0/12"), sprite);
    EXPECT_TRUE(sprite->opaque) << "a grey picture has no alpha";
    std::string withAlpha = TinyPng(3, 2);
    // Offset 25 is the 8-byte signature, 8 bytes of chunk length and type, 8 bytes of size and 1
    // byte of depth. The chunk's checksum is not recomputed, so this relies on the loader reading
    // the header fields alone.
    withAlpha[25] = 6;  // colour type: RGBA
    Write(first_ / "Tiles/0/13.png", withAlpha);
    ASSERT_NE(Resources::LoadSprite("Tiles/0/13"), nullptr);
    EXPECT_FALSE(Resources::LoadSprite("Tiles/0/13")->opaque);

    // The content decides: a .png name over other bytes must not yield a sprite.
    Write(first_ / "Tiles/bad.png", "GIF89a not a png at all");
    EXPECT_EQ(Resources::LoadSprite("Tiles/bad"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Tiles/absent"), nullptr);
}

TEST_F(ResourcesTest, AudioLengthComesFromTheWavHeader)
{
    Write(first_ / "Sound/click.wav", Wav(8000, 12000));
    Write(first_ / "Sound/theme.ogg", "OggS");
    Write(first_ / "Sound/broken.wav", "RIFF....WAVE");
    auto click = Resources::LoadAudio("Sound/click");
    ASSERT_NE(click, nullptr);
    // 12000 samples take 24000 bytes, and 8000 samples a second take 16000 bytes, which gives 1.5
    // seconds.
    EXPECT_FLOAT_EQ(click->length, 1.5f);
    EXPECT_EQ(Resources::LoadAudio("Sound/click"), click);
    auto theme = Resources::LoadAudio("Sound/theme");
    ASSERT_NE(theme, nullptr);
    // For the .ogg the clip loads with length 0; the .wav without format and sample chunks below
    // gives no clip at all.
    EXPECT_EQ(theme->length, 0.0f);
    EXPECT_EQ(Resources::LoadAudio("Sound/broken"), nullptr);
}

TEST_F(ResourcesTest, PathsLeavingTheRootsAreRejected)
{
    // The file really exists, so an empty answer below means that the path was refused and not
    // merely that nothing was found.
    Write(base_ / "secret.txt", "outside");
    Write(first_ / "Level/1.txt", "one");
    // Climbing at once, climbing after a valid folder, a bare "..", an absolute path, and
    // backslashes as separators.
    const std::string paths[] = {"../secret", "Level/../../secret", "..", (base_ / "secret").string(),
                                 "Level\\..\\..\\secret"};
    for (const std::string& path : paths) {
        // Emptied for each path, so that a warning for an earlier one cannot count for this one.
        warnings_.clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_EQ(Resources::FindFile(path, {".txt"}), std::nullopt) << path;
        EXPECT_EQ(Resources::LoadSprite(path), nullptr) << path;
        EXPECT_TRUE(Resources::LoadAllText(path).empty()) << path;
        EXPECT_FALSE(warnings_.empty()) << path;
    }
    // A name that merely contains dots is fine.
    Write(first_ / "Level/..hidden..txt", "x");
    // The file name minus ".txt" is "..hidden.", so only a whole component equal to ".." may be
    // refused, not a name that contains dots.
    EXPECT_EQ(Resources::LoadText("Level/..hidden."), "x");
}

}  // namespace
