#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/WallClock.h"

namespace TovrelGames::Utils {

// Stateless helpers shared by the framework and the game: clock in Unix milliseconds, install
// and account ids, a flat map-to-JSON rendering, the stored user label, text and time helpers,
// MD5 and version comparison.
class GameUtils {
public:
    static constexpr int64_t DAY_IN_MILLIS = 86400000;
    static constexpr int64_t HOUR_IN_MILLIS = 3600000;
    static constexpr int64_t MINUTE_IN_MILLIS = 60000;
    static inline const std::string CommonUtils_UDID = "__CommonUtils_UDID___";
    static inline const std::string AccountKey = "tovrel_account";
    static inline const std::string UserLabelKey = "userLabel";
    // 1970-01-01 00:00:00 UTC.
    static engine::DateTime Jan1st1970()
    {
        return engine::DateTime::FromParts(1970, 1, 1, 0, 0, 0, engine::DateTime::Kind::Utc);
    }

    // Whole milliseconds from 1970-01-01 UTC to now (the game's wall clock).
    static int64_t CurrentTimeMillis();
    // The install's device id: a version-4 UUID, "-", and the creation time in milliseconds;
    // made once and stored under CommonUtils_UDID.
    static std::string GetUDID();
    // The advertising id; else the stored account id; else a new 32-digit hex id, stored.
    static std::string GetAccount();
    // "{" + entries "\"key\": \"value\"" joined by "," + "}", in iteration order, unescaped.
    static std::string DictionaryToJson(const std::vector<std::pair<std::string, std::string>>& entries);
    static std::string DictionaryToJson(const std::map<std::string, std::string>& entries);
    // The preference "userLabel", "" when absent.
    static std::string GetUserLabel();
    // `s` with its first character upper-cased; "" for a missing or empty string.
    static std::string Capitialize(const std::string& s);
    static std::string Capitialize(const char* s);

    // 1970-01-01 00:00:00 UTC plus `ms`.
    static engine::DateTime ConvertTimeMillis(int64_t ms);
    // false for 0; else whether the UTC date of `ms` is today's UTC date.
    static bool isSameDay(int64_t ms);
    // Unix milliseconds of 00:00 UTC of the date of `ms` (today when `ms` is 0).
    static int64_t getTodayZeroTime(int64_t ms);
    // "H:M:S" with each part "00" when zero, "0N" below ten, else N; negative spans show as zero.
    static std::string formatLeftTime(int64_t ms);
    // MD5 of the UTF-8 bytes as 32 lowercase hex digits; none for an empty input.
    static std::optional<std::string> MD5Encrypt(const std::string& input);
    // As above with the text encoded as `encoding` first ("UTF-8", "ASCII", "Latin1",
    // "Unicode"/"UTF-16LE", "BigEndianUnicode"/"UTF-16BE"); none for an unknown encoding.
    static std::optional<std::string> MD5Encrypt(const std::string& input, const std::string& encoding);
    // As MD5Encrypt(input); with `length` 16, the 16 characters from position 8.
    static std::optional<std::string> MD5Encrypt(const std::string& input, int length);
    // Runs `action`, then logs "Execute <name>: <elapsed>ms".
    static void RecordTime(const std::function<void()>& action, const std::string& name);
    // Compares dotted versions part by part as integers (missing parts are 0): 1, -1 or 0.
    static int compareVersion(const std::string& a, const std::string& b);
    // Screen size in pixels.
    static int screenBoundsWidth();
    static int screenBoundsHeight();
};

}  // namespace TovrelGames::Utils
