#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mahjong::server {

// The server's SQLite file, shared by the feature stores. Every statement is prepared and its values
// are bound, never spliced into the SQL text; statements run one at a time under the connection's lock.
// The file is in WAL mode with synchronous=NORMAL: a crash of the server loses nothing committed, a
// power cut may lose the last commits but never leaves a half-done transaction. The WAL is copied back
// into the file by a background thread on a connection of its own, so the disk flushes of a checkpoint
// never hold up a request.
class Database {
public:
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    using Row = std::vector<Value>;

    // Opens (creating when missing) the file at `path`; throws std::runtime_error on failure.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs fixed SQL without parameters (schema set-up); throws on failure.
    void Execute(const std::string& sql);

    // Runs one statement with `params` bound to ?1..?n; returns the last inserted row id.
    int64_t Run(const std::string& sql, const std::vector<Value>& params);

    // Runs one statement and returns how many rows it changed.
    int64_t Change(const std::string& sql, const std::vector<Value>& params);

    // Runs one query with `params` bound to ?1..?n and returns every row.
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params);

    // Runs `work` as one all-or-nothing change that no other statement of the server can interleave
    // with, and returns once it is committed; when `work` throws, its changes are undone and the
    // exception is rethrown. One caller writes at a time: the caller that finds nobody writing runs
    // every change queued up by then as one batch (each in a savepoint of its own), commits it, wakes
    // the callers of the batch and hands the writing on to the first caller that queued meanwhile. So
    // the cost of a commit is shared, no lock changes hands between the changes of a batch, and a
    // change that meets no other runs at once on its own thread.
    void Transaction(const std::function<void()>& work);

    // The integer in `row[column]` (0 for NULL or another type).
    static int64_t Int(const Row& row, size_t column);

    // The text in `row[column]` ("" for NULL or another type).
    static std::string Text(const Row& row, size_t column);

private:
    struct Job;
    sqlite3_stmt* Prepared(const std::string& sql, const std::vector<Value>& params);
    void CheckpointLoop(sqlite3* db);
    void Lead(Job& self);
    void RunBatch(std::vector<Job*>& batch, Job& self);

    sqlite3* db_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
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
