// The server's database access: on SQLite, changes that queue up are committed together, a change
// that fails among them undoes only itself, and the write-ahead journal stays bounded under steady
// writing; on both stores, statements whose answer a change does not wait for run in their place and
// fail the change as a statement run at once would.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"
#include "server/RedServerFixture.h"

namespace {

// Removes the database at `path` with its journal files.
void RemoveFile(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

using mahjong::server::Database;
using mahjong::server::DatabaseError;
using mahjong::server::PostgresDatabase;
using mahjong::server::SqliteDatabase;

// A database file of this test program's own in the test folder, none of it there yet.
std::string FreshFile(const std::string& tag)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-" + tag + "-" + std::to_string(getpid()) + ".db"))
            .string();
    RemoveFile(path);
    return path;
}

TEST(Database, ConcurrentChangesCommitTogetherAndAFailingOneUndoesOnlyItself)
{
    const std::string path = FreshFile("db");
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
    RemoveFile(path);
}

TEST(Database, TheJournalStaysBoundedWhileChangesAndReadsGoOn)
{
    const std::string path = FreshFile("wal");
    {
        SqliteDatabase db(path);
        db.Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL)");
        // Some 100 MB written in small changes, about six times the journal's bound, while readers
        // keep reading (a reader in the journal is what held its copying back).
        constexpr int kWriters = 4, kChanges = 1500;
        const std::string text(16000, 'x');
        std::atomic<bool> done{false};
        std::atomic<uintmax_t> largest{0};
        std::thread reader([&] {
            while (!done) {
                db.Query("SELECT COUNT(*), MAX(id) FROM rows", {});
                std::error_code ec;
                const uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
                if (!ec) largest = std::max(largest.load(), size);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::vector<std::thread> writers;
        for (int t = 0; t < kWriters; ++t)
            writers.emplace_back([&] {
                for (int n = 0; n < kChanges; ++n)
                    db.Transaction([&] { db.Run("INSERT INTO rows (text) VALUES (?1)", {text}); });
            });
        for (auto& writer : writers) writer.join();
        done = true;
        reader.join();
        EXPECT_EQ(Database::Int(db.Query("SELECT COUNT(*) FROM rows", {})[0], 0), kWriters * kChanges);
        // The bound, and what one batch of changes may add past it before the journal starts over.
        EXPECT_LE(largest.load(), static_cast<uintmax_t>(SqliteDatabase::kJournalLimitBytes + 8 * 1024 * 1024))
            << "the journal grew to " << largest.load() / (1024 * 1024) << " MiB";
        EXPECT_GT(largest.load(), 0u);
    }
    RemoveFile(path);
}

// A database of each store with one table; on PostgreSQL a single connection, so every change after
// a failed one runs on the connection that failed.
class DeferredStatements : public ::testing::TestWithParam<mahjong::testing::Store> {
protected:
    void SetUp() override
    {
        if (GetParam() == mahjong::testing::Store::Sqlite) {
            path_ = FreshFile("deferred");
            db_ = std::make_unique<SqliteDatabase>(path_);
        } else {
            auto& cluster = mahjong::testing::PostgresCluster::Shared();
            ASSERT_TRUE(cluster.Running()) << cluster.Error();
            db_ = std::make_unique<PostgresDatabase>(cluster.NewDatabase("deferred"), 1);
        }
        db_->Execute("CREATE TABLE rows (n INTEGER NOT NULL CHECK (n >= 0))");
    }
    void TearDown() override
    {
        db_.reset();
        if (!path_.empty()) RemoveFile(path_);
    }
    int64_t Count(const char* where = "1 = 1")
    {
        return Database::Int(db_->Query(std::string("SELECT COUNT(*) FROM rows WHERE ") + where, {})[0], 0);
    }

    std::string path_;
    std::unique_ptr<Database> db_;
};

TEST_P(DeferredStatements, RunInOrderBeforeTheNextQueryAndAtTheCommit)
{
    int64_t seen = -1;
    db_->Transaction([&] {
        db_->RunLater("INSERT INTO rows (n) VALUES (?1)", {int64_t{1}});
        db_->RunLater("UPDATE rows SET n = n + 1 WHERE n = 1", {}, 1);
        seen = Database::Int(db_->Query("SELECT COUNT(*) FROM rows WHERE n = 2", {})[0], 0);
        db_->RunLater("INSERT INTO rows (n) VALUES (?1)", {int64_t{3}});
    });
    EXPECT_EQ(seen, 1) << "the query sees the statements given before it";
    EXPECT_EQ(Count(), 2) << "the last one went with the commit";
}

TEST_P(DeferredStatements, AFailingOneFailsTheChangeKeepsNothingAndTheNextChangeGoesOn)
{
    struct Case {
        const char* name;
        const char* sql;
        int64_t expectRows;
        bool databaseRefuses;  // DatabaseError, otherwise the runtime_error given with the statement
    };
    const Case cases[] = {
        {"changes another number of rows", "UPDATE rows SET n = n WHERE n = 999", 1, false},
        {"is refused by the table", "INSERT INTO rows (n) VALUES (-1)", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ranPast = false;
        try {
            db_->Transaction([&] {
                db_->RunLater("INSERT INTO rows (n) VALUES (10)", {});
                db_->RunLater(c.sql, {}, c.expectRows, "no such row");
                db_->RunLater("INSERT INTO rows (n) VALUES (11)", {});
                db_->Query("SELECT COUNT(*) FROM rows", {});
                ranPast = true;
            });
            ADD_FAILURE() << "the change went through";
        } catch (const DatabaseError&) {
            EXPECT_TRUE(c.databaseRefuses);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.databaseRefuses);
            EXPECT_STREQ(e.what(), "no such row");
        }
        EXPECT_FALSE(ranPast) << "the change stops at the query that brought the failure";
        EXPECT_EQ(Count("n >= 10"), 0) << "nothing of the failed change is kept";
        db_->Transaction([&] { db_->RunLater("INSERT INTO rows (n) VALUES (20)", {}); });
        EXPECT_EQ(Count("n = 20"), 1) << "the next change goes on";
        db_->Run("DELETE FROM rows", {});
    }
}

MAHJONG_FOR_EACH_STORE(DeferredStatements);

}  // namespace
