/*
 * Finds game assets by relative path under an ordered list of root folders and returns their text,
 * or a description of a picture or sound. Paths are checked first, then roots are tried in order,
 * so an earlier root overrides a later one. Text is read from disk on every call, while sprites
 * and clips are cached by path until the roots change. For those two only header data is parsed
 * here; pixels and samples are not decoded. One mutex guards the roots and both caches, and it is
 * not held during file access.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The order is a priority: earlier entries win. The empty entry matches a path that already
// includes its extension, or a file that has none.
const std::vector<std::string> TextExtensions = {".txt", ".json", ".csv", ""};

struct ResourceState {
    std::mutex mutex;
    std::vector<std::string> roots;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

// Created on first use, which the language makes thread-safe, and never deleted, so it stays
// usable while other static objects are being destroyed.
ResourceState& State()
{
    static ResourceState* state = new ResourceState;
    return *state;
}

// Returns a copy so callers can walk the roots and touch the disk without holding the lock.
std::vector<std::string> RootsCopy()
{
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.roots;
}

// Resource paths stay inside the roots: no absolute paths, no ".." segments.
bool IsSafePath(const std::string& path)
{
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
    // A colon at index 1 marks a drive prefix such as "C:". An embedded zero would cut the name
    // short once it reaches a C file call.
    if (path.find('\0') != std::string::npos || path.find(':') == 1) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Whole segments are compared, so "maps/../x" is rejected at its second segment while
        // "maps/a..b" passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool CheckPath(const std::string& path)
{
    if (IsSafePath(path)) return true;
    Log::Warning("Resources: rejected path \"" + path + "\" (absolute or leaving the asset folders)");
    return false;
}

std::string WithDot(const std::string& extension)
{
    return extension.empty() || extension.front() == '.' ? extension : "." + extension;
}

// An empty file gives an empty string; nullopt means that opening or reading failed.
std::optional<std::string> ReadFile(const std::string& file)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string content;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) content.append(buffer, n);
    // The error flag has to be read before fclose ends the stream's life. A read that broke off
    // midway returns nothing rather than partial content.
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return content;
}

// Reads up to `count` bytes from the start of a file.
std::string ReadHead(const std::string& file, size_t count)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // Cuts the buffer to what was really read. A missing file gives an empty string, so callers
    // must check the size before indexing.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Each byte is widened before shifting, so a high byte of 0x80 or more does not overflow a signed
// int. Bytes 0, 0, 1, 0 give 256.
uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The same four bytes 0, 0, 1, 0 give 65536 in this order.
uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// Width, height and whether the picture lacks an alpha channel, from the IHDR chunk, which a
// valid PNG carries first (colour types 0 and 2 are grey and RGB without transparency; a palette
// may carry transparency in a later chunk, so it does not count as opaque).
bool ReadPngSize(const std::string& file, int& width, int& height, bool& opaque)
{
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 26 bytes reach just through the colour type: 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 each of width and height, then bit depth at 24 and colour type at 25.
    std::string head = ReadHead(file, 26);
    if (head.size() < 26) return false;
    auto bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (std::memcmp(bytes, signature, sizeof signature) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    uint32_t w = BigEndian32(bytes + 16);
    uint32_t h = BigEndian32(bytes + 20);
    // The outputs are signed ints, so larger sizes are refused before the casts. The outputs are
    // untouched on failure.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    opaque = bytes[25] == 0 || bytes[25] == 2;
    return true;
}

// Length in seconds from the "fmt " and "data" chunks of a RIFF/WAVE file.
bool ReadWavLength(const std::string& file, float& length)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    // The cap bounds the work on a file made of endless tiny chunks. A file that ends before its
    // "data" chunk fails at the header read instead.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
        uint32_t size = LittleEndian32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format)) return false;
            byteRate = LittleEndian32(format + 8);
            // Leaves only the unread rest for the skip below: an 18-byte "fmt " chunk has 2 bytes
            // to go. Subtracting 16 keeps the size's parity, so the padding rule still holds.
            size -= sizeof format;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // "fmt " must come before "data", since the length needs its byte rate; this also
            // avoids dividing by zero. For example, 176400 bytes at 88200 per second last 2
            // seconds.
            if (byteRate == 0) return false;
            length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        }
        // Chunks are padded to an even size.
        in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
    return false;
}

}  // namespace

void Resources::SetRoots(const std::vector<std::string>& roots)
{
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.roots = roots;
    // Cache keys are resource paths without their root, so old entries could hide files in the new
    // roots. Sprites and clips already handed out live on through their shared pointers.
    state.sprites.clear();
    state.clips.clear();
}

const std::vector<std::string>& Resources::Roots()
{
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.roots;
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions)
{
    if (!CheckPath(path)) return std::nullopt;
    std::error_code error;
    // Roots form the outer loop, so a ".csv" in the first root beats a ".txt" in the second.
    for (const std::string& root : RootsCopy()) {
        for (const std::string& extension : extensions) {
            std::string file = root + "/" + path + WithDot(extension);
            // The error_code overload reports a missing or inaccessible file as false instead of
            // throwing.
            if (fs::is_regular_file(file, error)) return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    // A path found nowhere returns quietly; only a file that exists but cannot be read is logged.
    std::optional<std::string> file = FindFile(path, TextExtensions);
    if (!file) return std::nullopt;
    std::optional<std::string> content = ReadFile(*file);
    if (!content) Log::Warning("Resources: cannot read " + *file);
    return content;
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllText(const std::string& folder)
{
    if (!CheckPath(folder)) return {};
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    // Resource name -> (root index, extension rank, file); the first root, then the first text
    // extension in LoadText's order, wins for the same name.
    std::map<std::string, std::tuple<size_t, size_t, std::string>> found;
    std::vector<std::string> roots = RootsCopy();
    for (size_t r = 0; r < roots.size(); ++r) {
        std::error_code error;
        // A root without this folder sets the error and is skipped. Subfolders are not entered.
        fs::directory_iterator it(fs::path(roots[r]) / prefix, error), end;
        for (; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            std::string stem = it->path().stem().string();
            std::string extension = it->path().extension().string();
            if (stem.empty() || stem.front() == '.') continue;
            auto rank = std::find(TextExtensions.begin(), TextExtensions.end(), extension);
            if (rank == TextExtensions.end()) continue;
            std::string name = prefix.empty() ? stem : prefix + "/" + stem;
            std::tuple<size_t, size_t, std::string> candidate{r, size_t(rank - TextExtensions.begin()),
                                                              it->path().string()};
            auto [slot, inserted] = found.emplace(name, candidate);
            // Directory order is unspecified, so candidates are compared as tuples, root index
            // first and extension rank second. With "a.csv" and "a.txt" in root 0, (0, 0) replaces
            // (0, 2), while "a.txt" in root 1 is (1, 0) and loses to both.
            if (!inserted && candidate < slot->second) slot->second = candidate;
        }
    }
    std::vector<std::pair<std::string, std::string>> texts;
    // Files are read only after the winners are settled, so overridden ones cost no read. The map
    // yields the results sorted by name.
    for (const auto& [name, source] : found) {
        std::optional<std::string> content = ReadFile(std::get<2>(source));
        if (content)
            texts.emplace_back(name, std::move(*content));
        else
            Log::Warning("Resources: cannot read " + std::get<2>(source));
    }
    return texts;
}

std::vector<std::vector<std::pair<std::string, std::string>>> Resources::LoadAllText(
    const std::vector<std::string>& folders)
{
    // Sized up front so that each thread writes only its own slot and the vector never
    // reallocates. Results therefore match the order of the folders, whichever finishes first.
    std::vector<std::vector<std::pair<std::string, std::string>>> texts(folders.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so a thread that draws
        // small folders simply takes more of them.
        for (size_t i; (i = next++) < folders.size();) texts[i] = LoadAllText(folders[i]);
    };
#ifdef __EMSCRIPTEN__
    const unsigned helpers = 0;  // the browser build has no threads
#else
    unsigned helpers =
        std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u), unsigned(folders.size())) - 1;
#endif
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    // The calling thread takes a share too, so the work gets done even with no helpers.
    work();
    // The helpers use this function's locals by reference, so they must finish before it returns.
    for (std::thread& t : threads) t.join();
    return texts;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path)
{
    ResourceState& state = State();
    {
        // The lock covers only the lookup, so a slow disk does not block other threads.
        std::lock_guard lock(state.mutex);
        auto cached = state.sprites.find(path);
        if (cached != state.sprites.end()) return cached->second;
    }
    std::optional<std::string> file = FindFile(path, {".png"});
    if (!file) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = path;
    sprite->file = fs::absolute(*file).lexically_normal().string();
    if (!ReadPngSize(*file, sprite->width, sprite->height, sprite->opaque)) {
        Log::Warning("Resources: " + *file + " is not a readable PNG");
        // Failures are not cached, so a later call searches and reads the disk again.
        return nullptr;
    }
    std::lock_guard lock(state.mutex);
    // If another thread stored the same path meanwhile, emplace keeps that entry and this copy is
    // dropped, so both callers share one sprite.
    return state.sprites.emplace(path, std::move(sprite)).first->second;
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(const std::string& path)
{
    ResourceState& state = State();
    {
        std::lock_guard lock(state.mutex);
        auto cached = state.clips.find(path);
        if (cached != state.clips.end()) return cached->second;
    }
    std::optional<std::string> file = FindFile(path, {".wav", ".ogg"});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    clip->file = fs::absolute(*file).lexically_normal().string();
    // Only a WAV has its length measured; an ".ogg" clip keeps the length a new AudioClip starts
    // with.
    if (file->ends_with(".wav") && !ReadWavLength(*file, clip->length)) {
        Log::Warning("Resources: " + *file + " is not a readable WAV file");
        return nullptr;
    }
    std::lock_guard lock(state.mutex);
    // As with sprites, the first clip stored for a path wins.
    return state.clips.emplace(path, std::move(clip)).first->second;
}

}  // namespace engine
