// The server's SQLite access: changes that queue up are committed together, and a change that fails
// among them undoes only itself.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SqliteDatabase.h"

namespace {

using mahjong::server::Database;
using mahjong::server::SqliteDatabase;

TEST(Database, ConcurrentChangesCommitTogetherAndAFailingOneUndoesOnlyItself)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-db-" + std::to_string(getpid()) + ".db")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        SqliteDatabase db(path);
        db.Execute("CREATE TABLE rows (thread INTEGER NOT NULL, n INTEGER NOT NULL)");
        constexpr int kThreads = 16, kChanges = 60;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int n = 0; n < kChanges; ++n) {
                    try {
                        db.Transaction([&] {
                            // Two statements per change: a failure after the first must take it back too.
                            db.Run("INSERT INTO rows (thread, n) VALUES (?1, ?2)", {int64_t{t}, int64_t{n}});
                            if (n % 5 == 3) throw std::runtime_error("refused");
                            db.Run("INSERT INTO rows (thread, n) VALUES (?1, ?2)", {int64_t{t}, int64_t{100 + n}});
                        });
                    } catch (const std::runtime_error&) {
                        ++failures;
                    }
                }
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(failures.load(), kThreads * kChanges / 5);
        const auto count = db.Query("SELECT COUNT(*), COUNT(DISTINCT thread * 1000 + n) FROM rows", {});
        EXPECT_EQ(Database::Int(count[0], 0), 2 * kThreads * kChanges * 4 / 5);
        EXPECT_EQ(Database::Int(count[0], 1), 2 * kThreads * kChanges * 4 / 5);
        EXPECT_TRUE(db.Query("SELECT 1 FROM rows WHERE n % 100 % 5 = 3", {}).empty());
    }
    // Everything reported as done is in the file for another connection.
    SqliteDatabase reader(path);
    EXPECT_EQ(Database::Int(reader.Query("SELECT COUNT(*) FROM rows", {})[0], 0), 2 * 16 * 60 * 4 / 5);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
