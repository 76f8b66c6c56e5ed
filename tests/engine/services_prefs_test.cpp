/*
 * Exercises a typed key-value store that keeps its entries in a database file. The fixture places
 * the file in the temporary root and records error lines from the log, since the store reports
 * damage and failed writes there as well as through return values. Most of the weight lies on bad
 * days: a killed process, damaged files, an unusable folder, a full disk. Those tests share one
 * path: fill, close, change the file's bytes from outside, open again, then compare what was
 * salvaged with what Key and Value can regenerate. The store has to be closed before its file is
 * read or rewritten directly.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "support/EngineRoot.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogType;
using engine::Preferences;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh database in the root's temporary folder, and the error lines logged meanwhile.
class PrefsTest : public EngineRoot {
protected:
    void SetUp() override
    {
        EngineRoot::SetUp();
        // Runs after the base SetUp, because root_ belongs to the base fixture.
        dir_ = root_;
        path_ = (dir_ / "prefs.db").string();
        Log::SetEcho(false);
        // Keeps errors only, so a test may log other lines without disturbing its count. The lock
        // is needed because stores are also written from several threads.
        logId_ = Log::Subscribe([this](const std::string& c, const std::string&, LogType t) {
            std::lock_guard lock(mutex_);
            if (t == LogType::Error) errors_.push_back(c);
        });
    }
    void TearDown() override
    {
        // The callback points into this fixture, so it goes before the base is torn down and the
        // members die.
        Log::Unsubscribe(logId_);
        Log::SetEcho(true);
        EngineRoot::TearDown();
    }
    std::vector<std::string> Errors()
    {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    std::vector<fs::path> DamagedCopies()
    {
        std::vector<fs::path> copies;
        // A database set aside may bring its -wal and -shm companions along; leaving those out
        // makes one damaged database count as one copy.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (std::string name = entry.path().filename().string();
                name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                copies.push_back(entry.path());
        return copies;
    }
    // Writes `count` rows large enough to fill several pages, and closes the database.
    void FillAndClose(int count)
    {
        // Key and Value depend on i alone, so a test can later work out what each row must hold
        // without keeping a list.
        for (int i = 0; i < count; ++i) Preferences::SetString(Key(i), Value(i));
        Preferences::Close();
    }
    static std::string Key(int i) { return "Row." + std::to_string(i); }
    // A hundred equal letters and then the number: Value(27) is 100 times 'b' followed by "27". A
    // changed byte or a value attached to the wrong key therefore shows up in a comparison.
    static std::string Value(int i) { return std::string(100, static_cast<char>('a' + i % 26)) + std::to_string(i); }

    fs::path dir_;
    std::string path_;
    int logId_ = 0;
    std::mutex mutex_;
    std::vector<std::string> errors_;
};

TEST_F(PrefsTest, ValuesReadBackByTheirOwnTypeOnly)
{
    Preferences::SetInt("Coins", -42);
    Preferences::SetFloat("Volume", 0.1f);
    // Quotes, a comment marker and multi-byte characters must come back as plain data, which they
    // would not if the value were pasted into a statement.
    Preferences::SetString("Name", "玩家 'one'; DROP TABLE prefs; --");
    Preferences::SetString("Empty", "");

    EXPECT_EQ(Preferences::GetInt("Coins"), -42);
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("Name"), "玩家 'one'; DROP TABLE prefs; --");
    EXPECT_EQ(Preferences::GetString("Empty", "default"), "");

    // Another type's read answers the default.
    EXPECT_EQ(Preferences::GetInt("Volume", 7), 7);
    EXPECT_EQ(Preferences::GetInt("Name", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("Coins", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("Coins", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("Missing", 3), 3);

    // A set replaces value and type.
    Preferences::SetString("Coins", "many");
    EXPECT_EQ(Preferences::GetInt("Coins", -1), -1);
    EXPECT_EQ(Preferences::GetString("Coins"), "many");

    // Written through: a second open sees everything.
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(path_));
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("Coins"), "many");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, HasDeleteAndDumpSortedByKey)
{
    Preferences::SetInt("b", 2);
    Preferences::SetFloat("a", 0.3f);
    Preferences::SetString("c", "x");
    EXPECT_TRUE(Preferences::HasKey("a"));
    // Keys are compared with their case.
    EXPECT_FALSE(Preferences::HasKey("A"));

    auto dump = Preferences::Dump();
    ASSERT_EQ(dump.size(), 3u);
    using Type = Preferences::Entry::Type;
    EXPECT_EQ(dump[0].key, "a");
    EXPECT_EQ(dump[0].type, Type::Float);
    EXPECT_EQ(dump[0].value, "0.3");  // shortest form that reads back as the same float
    EXPECT_EQ(dump[1].key, "b");
    EXPECT_EQ(dump[1].value, "2");
    EXPECT_EQ(dump[2].type, Type::String);

    Preferences::DeleteKey("b");
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetInt("b", -1), -1);
    Preferences::DeleteAll();
    EXPECT_TRUE(Preferences::Dump().empty());
}

TEST_F(PrefsTest, KilledProcessKeepsWhatItSet)
{
    // An open connection must not cross a fork.
    Preferences::Close();
    // The pipe tells the parent when the child has finished its writes; killing on a timer could
    // strike before them.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child opens its own connection, and must never return from this block, or two processes
    // would run the rest of the tests.
    if (child == 0) {
        Log::SetEcho(false);
        Preferences::Open(path_);
        Preferences::SetInt("Level", 17);
        Preferences::SetFloat("Music", 0.75f);
        Preferences::SetString("Theme", "jade");
        Preferences::DeleteKey("Level.Unset");
        char done = 1;
        (void)!write(ready[1], &done, 1);
        // Holds the child here until the signal comes, so no Close and no destructor gets a chance
        // to save anything.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early ends the read with 0 instead of
    // leaving it waiting forever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the child was ended by the signal and did not leave through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Preferences::Open(path_));
    EXPECT_EQ(Preferences::GetInt("Level"), 17);
    EXPECT_EQ(Preferences::GetFloat("Music"), 0.75f);
    EXPECT_EQ(Preferences::GetString("Theme"), "jade");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, DamagedDatabaseIsReportedSalvagedAndKeptAside)
{
    constexpr int rows = 300;  // about ten pages
    struct Case {
        const char* name;
        size_t minimumKept;
        std::function<std::string(std::string)> damage;
    };
    // Each case names the least number of the 300 rows that must survive: none when the file is
    // overwritten whole, 150 when one page is spoiled or the last 4196 bytes are cut off.
    const Case cases[] = {
        {"garbage", 0, [](std::string) { return std::string(8192, 'Z'); }},
        {"corrupt page", rows / 2,
         [](std::string bytes) {
             // Covers bytes 16384 to 20479, the fifth page of 4096 bytes; the bound on
             // bytes.size() keeps a shorter file from being written past its end.
             for (size_t i = 4 * 4096; i < 5 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
             return bytes;
         }},
        {"truncated", rows / 2, [](std::string bytes) { return bytes.substr(0, bytes.size() - 4096 - 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // Cleared for each case, so that errors[0] below is this case's first report.
        errors_.clear();
        ASSERT_TRUE(Preferences::Open(path_));
        FillAndClose(rows);
        // Read after the close, when the main file holds the rows by itself and the damage really
        // hits them.
        std::string damaged = c.damage(ReadAll(path_));
        WriteAll(path_, damaged);

        // Open still answers true for a damaged file, because a usable database takes its place;
        // the loss shows in the log.
        EXPECT_TRUE(Preferences::Open(path_));
        auto errors = Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];

        auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy must equal the damaged bytes exactly, so nothing may be written to the file
        // before it is set aside.
        EXPECT_EQ(ReadAll(copies[0]), damaged);

        size_t kept = 0;
        // Rows may be missing, but a row that is there must carry its original value. The count
        // feeds both the minimum and the size check after the reopening.
        for (int i = 0; i < rows; ++i) {
            if (!Preferences::HasKey(Key(i))) continue;
            ++kept;
            EXPECT_EQ(Preferences::GetString(Key(i)), Value(i));
        }
        EXPECT_GE(kept, c.minimumKept);

        // The fresh database works and lasts.
        Preferences::SetInt("After", 5);
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(path_));
        EXPECT_EQ(Preferences::GetInt("After"), 5);
        // The salvaged rows plus "After": with 200 rows kept the dump has 201 entries.
        EXPECT_EQ(Preferences::Dump().size(), kept + 1);
        Preferences::Close();
    }
}

TEST_F(PrefsTest, LogSubscriberMayUsePreferencesWhileTheyReport)
{
    // The error report subscribes to the log and keeps state in the preferences.
    int reporter = Log::Subscribe([](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Error) Preferences::SetInt("Errors", Preferences::GetInt("Errors") + 1);
    });
    Preferences::Close();
    WriteAll(path_, "not a database, not at all");
    EXPECT_TRUE(Preferences::Open(path_));
    Log::Unsubscribe(reporter);
    EXPECT_EQ(Preferences::GetInt("Errors"), 1);
}

TEST_F(PrefsTest, UnopenableLocationFallsBackToMemory)
{
    // The parent folder does not exist, so no file can be created there; values then live in
    // memory, and the last check makes sure that no file appeared.
    std::string bad = (dir_ / "missing-folder" / "prefs.db").string();
    EXPECT_FALSE(Preferences::Open(bad));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(bad), std::string::npos);
    EXPECT_NE(errors[0].find("memory"), std::string::npos);
    Preferences::SetInt("Session", 1);
    EXPECT_EQ(Preferences::GetInt("Session"), 1);
    EXPECT_FALSE(fs::exists(bad));
}

TEST_F(PrefsTest, ConcurrentSetsAllLand)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Thread number and index make 4 times 50 different keys, so a lost write shows as a
            // dump smaller than 200.
            for (int i = 0; i < 50; ++i) Preferences::SetInt("T" + std::to_string(t) + "." + std::to_string(i), i);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Preferences::Dump().size(), 200u);
    EXPECT_EQ(Preferences::GetInt("T3.49"), 49);
}

// The store's page size and the type byte of each page's b-tree header.
std::vector<std::pair<size_t, unsigned char>> Pages(const std::string& bytes)
{
    // The page size is stored high byte first at offsets 16 and 17: 0x10 0x00 gives 4096. The
    // caller must pass a database with its header intact, as the loop below advances by this size.
    const size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    std::vector<std::pair<size_t, unsigned char>> pages;
    // Only whole pages are listed. The first page begins with the 100-byte file header, so its
    // b-tree type byte sits at offset 100 rather than 0.
    for (size_t start = 0; start + size <= bytes.size(); start += size)
        pages.emplace_back(start, static_cast<unsigned char>(bytes[start + (start == 0 ? 100 : 0)]));
    return pages;
}

TEST_F(PrefsTest, DamageTheQuickCheckMissesIsFoundAndRecovered)
{
    constexpr int rows = 300;
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        bool everyRowKept;
    };
    const Case cases[] = {
        // The key index says other keys than the table: lookups go wrong while table reads look fine.
        {"garbled key index",
         [](std::string bytes) {
             // In index leaves each "Row." becomes "Ro", a byte 1 and ".", while the table keeps
             // the right key. The length stays the same, so the page structure remains valid and
             // only a comparison of index and table can tell.
             for (auto [start, type] : Pages(bytes))
                 if (type == 0x0A)  // index leaf
                     for (size_t at = bytes.find("Row.", start); at != std::string::npos && at < start + 4096;
                          at = bytes.find("Row.", at + 1))
                         bytes[at + 2] = '\x01';
             return bytes;
         },
         true},
        {"emptied to 0 bytes", [](std::string) { return std::string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        errors_.clear();
        ASSERT_TRUE(Preferences::Open(path_));
        FillAndClose(rows);
        const std::string damaged = c.damage(ReadAll(path_));
        // Guards against a case that finds nothing to change, for instance if no index leaf were
        // found, and would then pass without testing anything.
        ASSERT_NE(damaged, ReadAll(path_)) << "the case must change the file";
        WriteAll(path_, damaged);

        EXPECT_TRUE(Preferences::Open(path_));
        auto errors = Errors();
        ASSERT_FALSE(errors.empty()) << "the loss is logged";
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        ASSERT_EQ(DamagedCopies().size(), 1u);
        // The table itself is whole in the index case, so salvage must bring back all 300 rows and
        // lookups by key must work again.
        if (c.everyRowKept)
            for (int i = 0; i < rows; ++i) EXPECT_EQ(Preferences::GetString(Key(i)), Value(i)) << i;
        // What is set now reads back, after a restart too.
        Preferences::SetString("After", "yes");
        EXPECT_EQ(Preferences::GetString("After"), "yes");
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(path_));
        EXPECT_EQ(Preferences::GetString("After"), "yes");
        if (c.everyRowKept) EXPECT_EQ(Preferences::GetString(Key(7)), Value(7));
        Preferences::Close();
    }
}

TEST_F(PrefsTest, SalvageOfScatteredBytesImportsOnlyRowsItCanTrust)
{
    constexpr int rows = 300;
    FillAndClose(rows);
    // Stray high bytes all over the data pages; the first two pages (schema, table root) stay
    // readable, so most rows can still be reached.
    std::string bytes = ReadAll(path_);
    // From byte 8192 on, one byte in 499 is replaced, about eight per page. The new value lies
    // between 0x80 and 0xFE, so it differs from any ASCII byte of a key or value; at 8192 it is
    // 0x80 + 82, or 0xD2.
    for (size_t i = 2 * 4096; i < bytes.size(); i += 499) bytes[i] = static_cast<char>(0x80 + (i * 37) % 0x7F);
    WriteAll(path_, bytes);
    EXPECT_TRUE(Preferences::Open(path_));
    ASSERT_FALSE(Errors().empty());
    std::set<std::string> written;
    for (int i = 0; i < rows; ++i) written.insert(Key(i));
    size_t kept = 0;
    for (const auto& entry : Preferences::Dump()) {
        ++kept;
        // Checked before the value, and it ends the test on failure: a key that was really written
        // is sure to have digits after "Row." for stoi.
        ASSERT_TRUE(written.count(entry.key)) << "a garbled key came through";
        EXPECT_EQ(entry.value, Value(std::stoi(entry.key.substr(4))))
            << "a garbled value came through for " << entry.key;
    }
    // Some 66 strikes fall on about eight pages, far fewer than the 300 rows, so at least 150 are
    // expected to come through.
    EXPECT_GE(kept, rows / 2u) << "what is intact is still carried over";
}

// Writes that cannot reach the disk answer false, are logged, and hold for the run.
TEST_F(PrefsTest, FailedWritesAreReportedAndKeptForTheRun)
{
    Preferences::SetString("Theme", "jade");
    struct Case {
        const char* name;
        std::string value;
        bool fillDisk;
    };
    // The first value is one byte over the limit and is refused with room to spare; the second is
    // allowed, but needs the file to grow.
    const Case cases[] = {
        {"value past the limit", std::string(static_cast<size_t>(Preferences::MaxValueBytes) + 1, 'v'), false},
        {"disk full", std::string(200000, 'w'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default.
        // Ignored, the write fails with an error the store can report.
        auto savedSignal = signal(SIGXFSZ, SIG_IGN);
        if (c.fillDisk) {
            rlimit tight = saved;
            // Only the soft limit is lowered, so the process may raise it again afterwards.
            tight.rlim_cur = 1;  // no file may grow any more
            setrlimit(RLIMIT_FSIZE, &tight);
        }
        const bool stored = Preferences::SetString("Theme", c.value);
        // Limit and signal are put back before the first assertion, since a failing ASSERT leaves
        // the test and would hand the tight limit to the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedSignal);

        EXPECT_FALSE(stored);
        EXPECT_FALSE(Preferences::LastWriteError().empty());
        ASSERT_FALSE(Errors().empty());
        EXPECT_NE(Errors()[0].find("\"Theme\""), std::string::npos) << Errors()[0];
        // The refused value shadows the stored "jade" until the store is closed; the reopening
        // below brings "jade" back.
        EXPECT_EQ(Preferences::GetString("Theme").size(), c.value.size()) << "the game goes on with the value";
        EXPECT_TRUE(Preferences::HasKey("Theme"));
        // The disk still has the last value that was written.
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(path_));
        EXPECT_EQ(Preferences::GetString("Theme"), "jade");
        // A write that succeeds clears the last error, and it leaves the same starting value for
        // the next case.
        EXPECT_TRUE(Preferences::SetString("Theme", "jade"));
        EXPECT_TRUE(Preferences::LastWriteError().empty());
    }
}

}  // namespace
