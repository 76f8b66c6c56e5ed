/*
 * Turns strings, timestamps and stored preferences into the ids, digests and display text that
 * callers ask for. File-local helpers do the byte-level work, and the GameUtils methods add the
 * input checks and the reading and writing of preferences. For a digest, text goes through Encode,
 * which uses DecodeUtf8 unless the target is UTF-8, and the bytes then reach Md5Hex. The methods
 * share no state in memory; what lasts between calls is the two ids kept in engine::Preferences.
 * Day calculations all use UTC dates.
 */
#include "common/GameUtils.h"

#ifdef __EMSCRIPTEN__
#include <md5.h>  // libmd: the browser build carries no OpenSSL
#else
#include <openssl/evp.h>
#endif

#include <cctype>
#include <charconv>
#include <chrono>

#include "common/DeviceUtils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

namespace TovrelGames::Utils {

namespace {
// One body serves both overloads: a vector keeps its own order and repeated keys, while a map
// yields sorted, unique keys. The pairs a=1 and b=2 give {"a": "1","b": "2"}, and no entries give
// {}.
template <class Range>
std::string RenderFlat(const Range& entries)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!first) out += ",";
        first = false;
        out += "\"" + key + "\": \"" + value + "\"";
    }
    return out + "}";
}

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character, such as a stray continuation byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte sits at i + extra, so this also catches a sequence cut off by
        // the end of the string and keeps the loop below within bounds.
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. For E2 82 AC, 0xE2 gives 2, then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the byte that broke the sequence is examined again
            // and a valid character there is kept.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Lower(std::string s)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Returns the text's bytes in the named encoding, matched without regard to case, or nothing for
// an unknown name. UTF-8 input passes through unchanged, so invalid bytes are replaced only for
// the other encodings.
std::optional<std::string> Encode(const std::string& utf8, const std::string& encoding)
{
    std::string e = Lower(encoding);
    if (e == "utf-8" || e == "utf8") return utf8;
    std::string out;
    auto units = DecodeUtf8(utf8);
    if (e == "ascii" || e == "us-ascii") {
        // One '?' stands for each code point that does not fit, not for each of its UTF-8 bytes.
        for (char32_t cp : units) out += cp < 0x80 ? static_cast<char>(cp) : '?';
        return out;
    }
    if (e == "latin1" || e == "iso-8859-1") {
        for (char32_t cp : units) out += cp < 0x100 ? static_cast<char>(cp) : '?';
        return out;
    }
    bool little = e == "unicode" || e == "utf-16" || e == "utf-16le";
    bool big = e == "bigendianunicode" || e == "utf-16be";
    if (!little && !big) return std::nullopt;
    // Appends one 16-bit unit in the chosen byte order. No byte order mark is written, so the
    // digest covers the text alone.
    auto put = [&](uint16_t u) {
        char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
    };
    for (char32_t cp : units) {
        if (cp < 0x10000) {
            put(static_cast<uint16_t>(cp));
        } else {
            // Code points above 0xFFFF become a surrogate pair. U+1F600 leaves 0xF600, whose top
            // bits give 0xD83D and whose low ten bits give 0xDE00.
            cp -= 0x10000;
            put(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            put(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

// Both branches leave the raw digest and its size in `digest` and `length`, so the hex loop is
// shared. MD5 yields 16 bytes, hence 32 characters, high half of each byte first.
std::string Md5Hex(const std::string& bytes)
{
#ifdef __EMSCRIPTEN__
    unsigned char digest[MD5_DIGEST_LENGTH];
    unsigned int length = MD5_DIGEST_LENGTH;
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    MD5Final(digest, &context);
#else
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
#endif
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

// Leading digits of a version part as an integer; anything else counts as 0.
long long VersionPart(const std::string& part)
{
    long long value = 0;
    auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty string gives one empty part.
std::vector<std::string> SplitDots(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::string TwoDigits(int64_t n)
{
    if (n == 0) return "00";
    if (n < 10) return "0" + std::to_string(n);
    return std::to_string(n);
}
}  // namespace

int64_t GameUtils::CurrentTimeMillis()
{
    return engine::WallClock::UnixMillis();
}

std::string GameUtils::GetUDID()
{
    // A stored id that is empty or not text cannot identify the install; a new one replaces it.
    if (engine::Preferences::HasKey(CommonUtils_UDID)) {
        std::string stored = engine::Preferences::GetString(CommonUtils_UDID);
        if (!stored.empty()) return stored;
        engine::Log::Warning("GetUDID: the stored device id is unusable; making a new one");
    }
    // The id is stored before it is returned, so later calls find it and give the same value.
    std::string id = engine::Random::NewGuid(true) + "-" + std::to_string(CurrentTimeMillis());
    engine::Preferences::SetString(CommonUtils_UDID, id);
    return id;
}

// The advertising id is not written to preferences, so the answer can change if that id appears or
// disappears between calls.
std::string GameUtils::GetAccount()
{
    std::string idfa = DeviceUtils::getDeviceIdfa();
    if (!idfa.empty()) return idfa;
    std::string stored = engine::Preferences::GetString(AccountKey);
    if (!stored.empty()) return stored;
    std::string id = engine::Random::NewGuid(false);
    engine::Preferences::SetString(AccountKey, id);
    return id;
}

std::string GameUtils::DictionaryToJson(const std::vector<std::pair<std::string, std::string>>& entries)
{
    return RenderFlat(entries);
}

std::string GameUtils::DictionaryToJson(const std::map<std::string, std::string>& entries)
{
    return RenderFlat(entries);
}

std::string GameUtils::GetUserLabel()
{
    return engine::Preferences::GetString(UserLabelKey, "");
}

std::string GameUtils::Capitialize(const std::string& s)
{
    if (s.empty()) return "";
    std::string out = s;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Null needs its own overload because building a std::string from a null pointer is undefined.
std::string GameUtils::Capitialize(const char* s)
{
    return s ? Capitialize(std::string(s)) : std::string();
}

engine::DateTime GameUtils::ConvertTimeMillis(int64_t ms)
{
    return engine::DateTime::FromUnixMillis(ms, engine::DateTime::Kind::Utc);
}

// Calendar dates are compared, not elapsed time: two moments a minute apart on either side of
// 00:00 UTC are different days.
bool GameUtils::isSameDay(int64_t ms)
{
    if (ms == 0) return false;
    return ConvertTimeMillis(ms).Date() == engine::WallClock::UtcNow().Date();
}

int64_t GameUtils::getTodayZeroTime(int64_t ms)
{
    engine::DateTime day = ms == 0 ? engine::WallClock::UtcNow() : ConvertTimeMillis(ms);
    return day.Date().UnixMillis();
}

// Hours are not wrapped into days and leftover milliseconds are dropped. 3725000 leaves 125000
// after one hour, giving "01:02:05"; 90000000 gives "25:00:00".
std::string GameUtils::formatLeftTime(int64_t ms)
{
    if (ms < 0) ms = 0;
    int64_t hours = ms / HOUR_IN_MILLIS;
    int64_t rest = ms % HOUR_IN_MILLIS;
    int64_t minutes = rest / MINUTE_IN_MILLIS;
    int64_t seconds = (rest % MINUTE_IN_MILLIS) / 1000;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::optional<std::string> GameUtils::MD5Encrypt(const std::string& input)
{
    if (input.empty()) return std::nullopt;
    return Md5Hex(input);
}

std::optional<std::string> GameUtils::MD5Encrypt(const std::string& input, const std::string& encoding)
{
    if (input.empty()) return std::nullopt;
    auto bytes = Encode(input, encoding);
    if (!bytes) {
        engine::Log::Error("MD5Encrypt: unknown encoding " + encoding);
        return std::nullopt;
    }
    return Md5Hex(*bytes);
}

// The digest has 32 characters, so the cut from 8 to 23 is always in range. Any length other than
// 16 returns the whole digest, and an empty input still gives none.
std::optional<std::string> GameUtils::MD5Encrypt(const std::string& input, int length)
{
    auto digest = MD5Encrypt(input);
    if (digest && length == 16) return digest->substr(8, 16);
    return digest;
}

void GameUtils::RecordTime(const std::function<void()>& action, const std::string& name)
{
    // A steady clock keeps the measurement right when the system time is changed during the
    // action. An empty `action` is skipped but still logged.
    auto start = std::chrono::steady_clock::now();
    if (action) action();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    engine::Log::Info("Execute " + name + ": " + std::to_string(elapsed.count()) + "ms");
}

// The first differing part decides. "1.10" beats "1.9" because 10 and 9 are compared as numbers,
// and "1.2" equals "1.2.0" because the absent part counts as 0.
int GameUtils::compareVersion(const std::string& a, const std::string& b)
{
    auto pa = SplitDots(a), pb = SplitDots(b);
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        long long va = i < pa.size() ? VersionPart(pa[i]) : 0;
        long long vb = i < pb.size() ? VersionPart(pb[i]) : 0;
        if (va > vb) return 1;
        if (va < vb) return -1;
    }
    return 0;
}

int GameUtils::screenBoundsWidth()
{
    return engine::Screen::width();
}

int GameUtils::screenBoundsHeight()
{
    return engine::Screen::height();
}

}  // namespace TovrelGames::Utils
