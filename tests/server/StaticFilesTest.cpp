// The browser build's files as the server hands them out: only what lies inside the folder, with
// the right type, compressed when asked, and the same bytes after decompression.
#include "StaticFiles.h"

#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using mahjong::server::StaticFiles;

// Returns "<bad>" for anything but a complete gzip stream, a text none of the expected contents
// equals, so a broken body shows up as a plain mismatch.
std::string Gunzip(const std::string& data)
{
    z_stream stream{};
    // 15 is the largest window and the added 16 accepts the gzip wrapper only, so zlib or raw
    // deflate data is an error.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "<bad>";
    std::string out;
    char buffer[4096];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    int rc = Z_OK;
    // Cut-off input cannot loop forever: once no progress is possible, inflate returns Z_BUF_ERROR
    // and the loop ends without Z_STREAM_END.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        // What is left of avail_out tells how much this turn produced: with 96 bytes left, 4000 of
        // the 4096 are appended.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END ? out : "<bad>";
}

// `data` as a gzip stream compressed at `level`.
std::string GzipAt(const std::string& data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
    // Room for the worst case, so that the single deflate call with Z_FINISH can complete the
    // stream; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, uLong(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// served on the next line.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Names are compared exactly, case included. A missing header gives "", which lets the tests
// expect "" for "not sent".
std::string Header(const StaticFiles::Reply& reply, const std::string& name)
{
    for (const auto& [key, value] : reply.headers)
        if (key == name) return value;
    return "";
}

// A served folder with a page, a script, a wasm file and a sub-folder, and beside it a secret file
// and a link from inside the folder to it.
class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folders; a
        // leftover with the same id is removed first.
        base_ = fs::path(::testing::TempDir()) / ("mahjong-static-" + std::to_string(getpid()));
        fs::remove_all(base_);
        root_ = base_ / "web";
        Write(root_ / "index.html", "<!doctype html><title>game</title>");
        Write(root_ / "mahjong.js", std::string(4000, 'j'));
        // The length 4 is given because the text starts with a NUL, which would otherwise end it
        // at once. The file is 4 + 3000 = 3004 bytes, the size checked over HTTP further down.
        Write(root_ / "mahjong.wasm", std::string("\0asm", 4) + std::string(3000, '\x01'));
        Write(root_ / "icons" / "index.html", "icons page");
        Write(root_ / "icon-128.png", "\x89PNG");
        Write(base_ / "secret.txt", "secret");
        fs::create_symlink(base_ / "secret.txt", root_ / "leak.txt");
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path base_, root_;
};

TEST_F(StaticFilesTest, ServesOnlyFilesInsideTheFolder)
{
    struct Case {
        std::string path;
        int status;
        std::string body;  // of a 200
    };
    // Besides plain paths these cover escapes that decode to ordinary characters (%69 is "i"), to
    // dots and slashes (%2e, %2f), to a NUL, or to nothing valid (%zz). "/leak.txt" has no ".." at
    // all: only following the link shows that it leads outside.
    const Case cases[] = {
        {"/", 200, "<!doctype html><title>game</title>"},
        {"/index.html", 200, "<!doctype html><title>game</title>"},
        {"/index.html?v=3", 200, "<!doctype html><title>game</title>"},
        {"/icons/", 200, "icons page"},
        {"/icons", 200, "icons page"},
        {"/./icons/./index.html", 200, "icons page"},
        {"/%69ndex.html", 200, "<!doctype html><title>game</title>"},
        {"/missing.js", 404, ""},
        {"/../secret.txt", 404, ""},
        {"/icons/../../secret.txt", 404, ""},
        {"/%2e%2e/secret.txt", 404, ""},
        {"/..%2fsecret.txt", 404, ""},
        {"/icons%2f..%2f..%2fsecret.txt", 404, ""},
        {"/..\\secret.txt", 404, ""},
        {"/index.html%00.png", 404, ""},
        {"/%zz", 404, ""},
        {"/leak.txt", 404, ""},
        {"relative", 404, ""},
        {"", 404, ""},
    };
    for (const Case& c : cases) {
        StaticFiles::Reply reply = StaticFiles::Serve(root_, c.path, "");
        EXPECT_EQ(reply.status, c.status) << c.path;
        if (c.status == 200) EXPECT_EQ(reply.body, c.body) << c.path;
        if (c.status != 200) EXPECT_EQ(reply.body.find("secret"), std::string::npos) << c.path;
        // Checked for every case, so refusals must carry the header as well as files.
        EXPECT_EQ(Header(reply, "Cache-Control"), "no-cache") << c.path;
    }
}

TEST_F(StaticFilesTest, CompressesWhatIsWorthItWhenTheClientTakesGzip)
{
    struct Case {
        std::string path, acceptEncoding;
        bool gzip;
        std::string type;
    };
    // "gzip;q=0" names gzip but refuses it, so looking for the word alone would give the wrong
    // answer; "*" accepts any coding.
    const Case cases[] = {
        {"/mahjong.js", "gzip, deflate, br", true, "text/javascript; charset=utf-8"},
        {"/mahjong.wasm", "br;q=1.0, gzip;q=0.8", true, "application/wasm"},
        {"/mahjong.wasm", "gzip;q=0", false, "application/wasm"},
        {"/mahjong.wasm", "br", false, "application/wasm"},
        {"/mahjong.js", "", false, "text/javascript; charset=utf-8"},
        {"/index.html", "*", true, "text/html; charset=utf-8"},
        {"/icon-128.png", "gzip", false, "image/png"},  // already compressed
    };
    for (const Case& c : cases) {
        // The leading slash is dropped because joining an absolute path would replace root_
        // instead of extending it.
        std::ifstream in(root_ / c.path.substr(1), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Twice: the second answer comes from the kept compressed copy.
        for (int round = 0; round < 2; ++round) {
            StaticFiles::Reply reply = StaticFiles::Serve(root_, c.path, c.acceptEncoding);
            ASSERT_EQ(reply.status, 200) << c.path;
            EXPECT_EQ(reply.contentType, c.type) << c.path;
            // Expected on uncompressed answers too: a shared cache must know that the same address
            // can answer differently.
            EXPECT_EQ(Header(reply, "Vary"), "Accept-Encoding");
            EXPECT_EQ(Header(reply, "Content-Encoding"), c.gzip ? "gzip" : "") << c.path << " " << c.acceptEncoding;
            EXPECT_EQ(c.gzip ? Gunzip(reply.body) : reply.body, original) << c.path;
        }
    }
}

TEST_F(StaticFilesTest, AChangedFileIsCompressedAgain)
{
    StaticFiles::Reply first = StaticFiles::Serve(root_, "/mahjong.js", "gzip");
    ASSERT_EQ(Gunzip(first.body), std::string(4000, 'j'));
    // Length and content both change, so the test does not depend on two quick writes getting
    // different file times.
    Write(root_ / "mahjong.js", std::string(5000, 'k'));
    StaticFiles::Reply second = StaticFiles::Serve(root_, "/mahjong.js", "gzip");
    EXPECT_EQ(Gunzip(second.body), std::string(5000, 'k'));
}

// The build leaves a gzip copy beside each large file: it goes out as it is, so the first visitor
// after a start does not wait for the file to be compressed; one older than its file, holding
// another size, or not gzip at all is passed over and the file is compressed as before.
TEST_F(StaticFilesTest, AGzipCopyBesideAFileIsServedWhenItIsCurrent)
{
    const std::string original(6000, 'w');
    const std::string fast = GzipAt(original, 1);  // not what the server itself would make
    struct Case {
        const char* what;
        std::string packed;
        bool older;
        bool taken;
    };
    // Only the first copy may go out. The 5999-byte one is a valid gzip stream whose recorded
    // length does not match the file's 6000, and the ten bytes of the last are just a gzip header
    // without data or trailer.
    const Case cases[] = {
        {"current", fast, false, true},
        {"older than the file", fast, true, false},
        {"of another size", GzipAt(std::string(5999, 'w'), 1), false, false},
        {"not gzip", std::string(40, 'x'), false, false},
        {"cut short", fast.substr(0, 10), false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so that a compressed copy kept from one case cannot answer the
        // next.
        const std::string name = "big" + std::to_string(n++) + ".data";
        Write(root_ / name, original);
        Write(root_ / (name + ".gz"), c.packed);
        // Set back from the file's own time and by whole seconds, so coarse file timestamps cannot
        // blur the difference.
        if (c.older)
            fs::last_write_time(root_ / (name + ".gz"), fs::last_write_time(root_ / name) - std::chrono::seconds(10));
        for (int round = 0; round < 2; ++round) {
            StaticFiles::Reply reply = StaticFiles::Serve(root_, "/" + name, "gzip");
            ASSERT_EQ(reply.status, 200) << c.what;
            EXPECT_EQ(Header(reply, "Content-Encoding"), "gzip") << c.what;
            // Level 1 was chosen to give other bytes than the server's own compression, so equal
            // bytes mean that the copy beside the file was sent.
            EXPECT_EQ(reply.body == c.packed, c.taken) << c.what;
            EXPECT_EQ(Gunzip(reply.body), original) << c.what;
        }
        // Not asked compressed: the file itself.
        EXPECT_EQ(StaticFiles::Serve(root_, "/" + name, "").body, original) << c.what;
    }
}

TEST_F(StaticFilesTest, TheServerServesTheFolderAtPlay)
{
    mahjong::testing::ServerProcess server;
    ASSERT_TRUE(server.StartFresh({"--web", root_.string()})) << server.Error();
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    // Keeps bodies as they came over the wire; otherwise the client could unpack them itself and
    // Gunzip would be handed plain text.
    client.set_decompress(false);

    auto bare = client.Get("/play");
    ASSERT_TRUE(bare);
    // The client does not follow redirects unless told to, so the 301 itself is visible. The final
    // slash matters to a browser, which resolves the page's relative links against it.
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(bare->get_header_value("Location"), "/play/");

    auto page = client.Get("/play/", {{"Accept-Encoding", "gzip, br"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // Compressed once, by us: the library must not wrap it again.
    EXPECT_EQ(page->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(Gunzip(page->body), "<!doctype html><title>game</title>");

    auto wasm = client.Get("/play/mahjong.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(wasm->body.size(), 3004u);

    for (const char* path : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/leak.txt"}) {
        auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
    // The game's own routes are still there beside the page.
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

}  // namespace
