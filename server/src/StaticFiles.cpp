/*
 * Answers one GET for a file under a root folder. The request path is decoded and resolved to a
 * real file inside the root, and anything that fails on the way becomes a 404. For a compressible
 * type and a client that takes gzip, the body comes from the cache, then from a packed copy beside
 * the file, then from compressing it here; otherwise the plain bytes go out. The cache is shared
 * by all calls, and its mutex is held for lookups and stores but not while files are read or
 * compressed.
 */
#include "StaticFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

namespace mahjong::server {

namespace fs = std::filesystem;

namespace {

// Decodes %XX escapes; nullopt for a bad escape, an encoded slash or backslash, or a NUL.
std::optional<std::string> PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" passes and gives "A".
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return std::nullopt;
            c = char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            if (c == '/' || c == '\\') return std::nullopt;
            // Together with the loop's own step this passes the whole escape. Decoded output is
            // not decoded again, so "%252e" ends as the text "%2e".
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out += c;
    }
    return out;
}

// The file `path` names inside `root`, or nullopt when it names nothing there.
std::optional<fs::path> Resolve(const fs::path& root, const std::string& path)
{
    if (path.empty() || path[0] != '/') return std::nullopt;
    // The query is cut off before decoding, so an encoded "%3F" stays part of the file name.
    std::optional<std::string> decoded = PercentDecode(path.substr(0, path.find_first_of("?#")));
    if (!decoded || decoded->find('\\') != std::string::npos) return std::nullopt;
    fs::path relative;
    size_t start = 1;
    // Empty and "." parts are dropped: "/a//./b" gives a/b, and "/" leaves the relative path
    // empty, which names the root itself.
    while (start <= decoded->size()) {
        size_t slash = decoded->find('/', start);
        if (slash == std::string::npos) slash = decoded->size();
        std::string part = decoded->substr(start, slash - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") relative /= part;
        start = slash + 1;
    }
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // Resolves links and fails when the file does not exist, so a missing file ends here.
    fs::path file = fs::canonical(base / relative, ec);
    if (ec) return std::nullopt;
    // A folder without an index.html sets ec, which the next check turns into nullopt.
    if (fs::is_directory(file, ec)) file = fs::canonical(file / "index.html", ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    // A link inside the folder may lead out of it: the real place must still be inside.
    auto [rootEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // Whole path parts are compared: with root /srv/play, a file in /srv/play2 differs at its last
    // folder, where a plain string prefix test would accept it.
    if (rootEnd != base.end()) return std::nullopt;
    return file;
}

// Goes through the comma-separated items in lower case until one accepts gzip: "br, GZIP;q=0.5"
// passes over br and accepts the second. An empty header gives false.
bool TakesGzip(const std::string& acceptEncoding)
{
    std::string lower;
    for (char c : acceptEncoding) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t at = 0;
    while (at < lower.size()) {
        size_t comma = lower.find(',', at);
        if (comma == std::string::npos) comma = lower.size();
        std::string item = lower.substr(at, comma - at);
        at = comma + 1;
        std::string name = item.substr(0, item.find(';'));
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name != "gzip" && name != "*") continue;
        size_t q = item.find("q=");
        // An item without a q value counts as accepted; "q=0" or "q=0.000" refuses it.
        if (q != std::string::npos && std::strtod(item.c_str() + q + 2, nullptr) <= 0) continue;
        return true;
    }
    return false;
}

// The text types carry a charset suffix, hence the prefix test. PNG, icon and TTF types are not
// listed and go out as they are.
bool WorthCompressing(const std::string& contentType)
{
    return contentType.rfind("text/", 0) == 0 || contentType == "application/wasm" ||
           contentType == "application/octet-stream" || contentType.find("json") != std::string::npos ||
           contentType == "image/svg+xml";
}

// Compresses in a single call; nullopt lets the caller fall back to the plain body.
std::optional<std::string> Gzip(const std::string& data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own, as
    // "Content-Encoding: gzip" requires.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // Room for the worst case, so that one deflate call with Z_FINISH can reach Z_STREAM_END.
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the stream's memory is released on failure too.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// Compressed bodies by file, kept while the file's size and time stay the same.
struct Compressed {
    uintmax_t size = 0;
    fs::file_time_type time;
    std::string body;
};

// Guards Cache(); hold it for as long as a reference or iterator into the map is in use.
std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by the resolved path, so different links to one file share an entry.
std::map<std::string, Compressed>& Cache()
{
    static std::map<std::string, Compressed> cache;
    return cache;
}

// The gzip copy the build made beside `file` (FILE.gz), when there is one at least as new as the
// file that says it holds the file's size; nullopt otherwise, and the file is compressed here.
std::optional<std::string> PackedBeside(const fs::path& file, uintmax_t size, fs::file_time_type time)
{
    // Appends to the whole name: app.js becomes app.js.gz.
    fs::path packed = file;
    packed += ".gz";
    std::error_code ec;
    if (!fs::is_regular_file(packed, ec) || fs::last_write_time(packed, ec) < time || ec) return std::nullopt;
    std::ifstream in(packed, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A gzip stream starts with 1f 8b and ends with the size of what it holds, modulo 2^32.
    if (body.size() < 18 || uint8_t(body[0]) != 0x1F || uint8_t(body[1]) != 0x8B) return std::nullopt;
    uint32_t held = 0;
    // The size is stored lowest byte first: E8 03 00 00 gives 0xE8 + (0x03 << 8) = 1000.
    for (int i = 0; i < 4; ++i) held |= uint32_t(uint8_t(body[body.size() - 4 + size_t(i)])) << (8 * i);
    if (held != uint32_t(size)) return std::nullopt;
    return body;
}

}  // namespace

std::string StaticFiles::ContentType(const std::string& fileName)
{
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"},
    };
    // Only the last extension counts, so "app.js.gz" is looked up as ".gz" and gets the default
    // type.
    std::string extension = fs::path(fileName).extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto it = types.find(extension);
    return it == types.end() ? "application/octet-stream" : it->second;
}

StaticFiles::Reply StaticFiles::Serve(const fs::path& root, const std::string& path, const std::string& acceptEncoding)
{
    Reply reply;
    reply.headers = {{"Cache-Control", "no-cache"}, {"Vary", "Accept-Encoding"}, {"X-Content-Type-Options", "nosniff"}};
    std::optional<fs::path> file = Resolve(root, path);
    if (!file) {
        // The status is left at the 404 a Reply starts with.
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "not found\n";
        return reply;
    }
    std::error_code ec;
    const uintmax_t size = fs::file_size(*file, ec);
    const fs::file_time_type time = fs::last_write_time(*file, ec);
    reply.contentType = ContentType(file->filename().string());
    // Without a readable file time a kept copy could not be matched to the file, so the body then
    // goes out uncompressed.
    const bool compress = !ec && WorthCompressing(reply.contentType) && TakesGzip(acceptEncoding);
    if (compress) {
        std::lock_guard lock(CacheMutex());
        auto it = Cache().find(file->string());
        // A changed size or time makes this a miss, and the entry is replaced further down.
        if (it != Cache().end() && it->second.size == size && it->second.time == time) {
            reply.status = 200;
            reply.body = it->second.body;
            reply.headers.emplace_back("Content-Encoding", "gzip");
            return reply;
        }
    }
    if (compress) {
        if (std::optional<std::string> packed = PackedBeside(*file, size, time)) {
            std::lock_guard lock(CacheMutex());
            // The cache takes a copy first, because the next lines move the body into the reply.
            Cache()[file->string()] = Compressed{size, time, *packed};
            reply.status = 200;
            reply.body = std::move(*packed);
            reply.headers.emplace_back("Content-Encoding", "gzip");
            return reply;
        }
    }
    std::ifstream in(*file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the fail bit set without end-of-file, and that answers
    // 500.
    if (!in.good() && !in.eof()) {
        reply.status = 500;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "cannot read the file\n";
        return reply;
    }
    reply.status = 200;
    // If compression fails, control falls through to the plain body, without the Content-Encoding
    // header.
    if (compress) {
        if (std::optional<std::string> packed = Gzip(body)) {
            std::lock_guard lock(CacheMutex());
            Cache()[file->string()] = Compressed{size, time, *packed};
            reply.body = std::move(*packed);
            reply.headers.emplace_back("Content-Encoding", "gzip");
            return reply;
        }
    }
    reply.body = std::move(body);
    return reply;
}

}  // namespace mahjong::server
