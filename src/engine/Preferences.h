#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Persistent key-value preferences: int, float and string values in one SQLite database
// (WAL). Every set and delete is written through at once, so a killed process loses nothing it
// had set. Reading a key stored with another type answers the default.
class Preferences {
public:
    struct Entry {
        std::string key;
        enum class Type { Int, Float, String } type;
        std::string value;  // textual form
    };

    // Opens (creating when needed) the database at `path`. A damaged database (a failed
    // integrity check, or a file emptied to 0 bytes) is reported with Log::Error, the rows that
    // can be trusted are carried into a fresh database and the damaged file is kept beside it as
    // "<path>.damaged-<unix ms>". Returns false only when no database can be opened;
    // the store then works in memory, says so in the log, and every later set and delete
    // answers false with that reason (InMemoryOnly), the value still holding for the run.
    static bool Open(const std::string& path);
    static void Close();
    static std::string Path();

    // Each set answers whether the value reached the disk. A failed write (a full disk, a value
    // past MaxValueBytes) is logged as an error and answers false; the value is still kept for
    // the rest of the run, so the game goes on with it.
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Why the last failed write failed ("" after a write that worked).
    static std::string LastWriteError();
    // True when Open could not use its file: nothing set from then on reaches the disk.
    // (Preferences used without Open live in memory by design and answer false here.)
    static bool InMemoryOnly();
    // The largest value the store takes.
    static constexpr int MaxValueBytes = 16 << 20;
    static void Save() {}  // every set is already on disk
    // Runs on the thread that wrote, after every set or delete that reached the database: the
    // browser build copies the database to the page's persistent store there. None by default.
    static void SetWriteHook(std::function<void()> hook);
    static std::vector<Entry> Dump();  // sorted by key
};

}  // namespace engine
