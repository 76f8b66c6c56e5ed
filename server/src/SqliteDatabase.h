#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mahjong::server {

// The server's SQLite file, shared by the feature stores. Every statement is prepared and its values
// are bound, never spliced into the SQL text; statements run one at a time under the connection's lock.
// The file is in WAL mode with synchronous=NORMAL: a crash of the server loses nothing committed, a
// power cut may lose the last commits but never leaves a half-done transaction. The WAL is copied back
// into the file by a background thread on a connection of its own, so the disk flushes of a checkpoint
// seldom hold up a request; once the WAL passes kCheckpointPages the writer itself finishes the copy
// between two batches and starts the WAL over, so under steady writing it stays near that size
// (about 16 MiB) instead of growing without end, and the file is cut back to kJournalLimitBytes.
class SqliteDatabase : public Database {
public:
    // WAL pages (4 KiB each) after which the writer starts the WAL over.
    static constexpr int kCheckpointPages = 4096;
    // What the WAL file is cut back to when it starts over.
    static constexpr int64_t kJournalLimitBytes = 16 * 1024 * 1024;

    // Opens (creating when missing) the file at `path`; throws std::runtime_error on failure.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Kind Dialect() const override { return Kind::Sqlite; }
    void Execute(const std::string& sql) override;
    int64_t Run(const std::string& sql, const std::vector<Value>& params) override;
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params) override;

    // One caller writes at a time: the caller that finds nobody writing runs every change queued up by
    // then as one batch (each in a savepoint of its own), commits it, wakes the callers of the batch
    // and hands the writing on to the first caller that queued meanwhile. So the cost of a commit is
    // shared, no lock changes hands between the changes of a batch, and a change that meets no other
    // runs at once on its own thread. A change is never run twice.
    void Transaction(const std::function<void()>& work) override;

    // Pages in the WAL after the last commit.
    int WalPages() const { return walPages_.load(); }

private:
    struct Job;
    sqlite3_stmt* Prepared(const std::string& sql, const std::vector<Value>& params);
    void CheckpointLoop(sqlite3* db);
    void Lead(Job& self);
    void RunBatch(std::vector<Job*>& batch, Job& self);
    void StartWalOver();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    sqlite3* db_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::atomic<int> walPages_{0};
    // Recursive so that the statements of a change take the lock its batch already holds.
    std::recursive_mutex mutex_;
    // The changes waiting for the next batch, and whether a caller is writing one.
    std::mutex queueMutex_;
    std::vector<Job*> queue_;
    bool writing_ = false;
    // Statements are prepared once per SQL text and reset after each use.
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace mahjong::server
