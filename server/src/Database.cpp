/*
 * Shares one SQLite connection between threads and groups their transactions into common commits.
 * Run, Change and Query lock mutex_, get a cached statement from Prepared, step it to its end and
 * reset it. Transaction queues a Job; one thread at a time leads, and RunBatch runs the queued
 * work between one BEGIN and one COMMIT with mutex_ held throughout. queueMutex_ is not held while
 * a batch runs, so callers can queue up meanwhile.
 */
#include "Database.h"

#include <chrono>
#include <exception>
#include <semaphore>
#include <stdexcept>

#include <fmt/format.h>
#include <sqlite3.h>

namespace mahjong::server {

namespace {

// Leaves a cached statement ready for its next use, whatever happened while it ran.
struct ResetOnExit {
    sqlite3_stmt* handle;
    ~ResetOnExit()
    {
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
    }
};

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// call, even the reset in ResetOnExit.
[[noreturn]] void Fail(sqlite3* db, const std::string& what)
{
    throw std::runtime_error(fmt::format("database: {}: {}", what, sqlite3_errmsg(db)));
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Database::Value>& params)
{
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const Database::Value& value = params[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<int64_t>(value))
            rc = sqlite3_bind_int64(stmt, index, std::get<int64_t>(value));
        else if (std::holds_alternative<double>(value))
            rc = sqlite3_bind_double(stmt, index, std::get<double>(value));
        else if (std::holds_alternative<std::string>(value)) {
            const std::string& text = std::get<std::string>(value);
            // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
            // the call; the explicit size keeps embedded zero bytes.
            rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) Fail(db, "cannot bind parameter");
    }
}

Database::Value Column(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            // Blobs land here too and come back as raw bytes. The text is fetched before the byte
            // count because fetching may convert the value and change its length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
        }
    }
}

}  // namespace

// One queued change. Its caller waits on `wake`, released once the change is committed or failed
// (`finished`), or when the caller is to write the next batch.
struct Database::Job {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    bool finished = false;
    // Released at most once per job: either by the batch that finished it or by the previous
    // leader handing over.
    std::binary_semaphore wake{0};
};

namespace {
// Set while this thread writes a batch: a change made from within a change is part of it.
thread_local bool inBatch = false;
}  // namespace

Database::Database(const std::string& path)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(fmt::format("database: cannot open {}: {}", path, message));
    }
    sqlite3_busy_timeout(db_, 5000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
    sqlite3* checkpointDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(checkpointDb);
        return;  // the request connection keeps checkpointing by itself
    }
    sqlite3_busy_timeout(checkpointDb, 100);
    // Turned off only once the second connection is open; without one, nothing would copy the WAL
    // back and it would keep growing.
    Execute("PRAGMA wal_autocheckpoint=0");
    checkpointer_ = std::thread([this, checkpointDb] { CheckpointLoop(checkpointDb); });
}

Database::~Database()
{
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    // The thread uses members of this object, so it ends first. Statements are finalized next,
    // because sqlite3_close refuses a connection that still has some.
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Every quarter second, a passive checkpoint: it copies what no reader still needs and never waits
// for the request connection; the WAL starts over once all of it has been copied.
void Database::CheckpointLoop(sqlite3* db)
{
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        // Only this wait gives up checkpointMutex_; the checkpoint runs with it held. The
        // destructor therefore sets stopping_ either during a wait, which its notification ends,
        // or before the loop's first test, and no stop is missed.
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(250));
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void Database::Execute(const std::string& sql)
{
    std::lock_guard lock(mutex_);
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(fmt::format("database: {}", message));
    }
}

// The caller must hold mutex_ and reset the returned statement after use. The cache is keyed by
// the exact SQL text and keeps its entries until destruction, so varying values belong in
// `params`, not in the text.
sqlite3_stmt* Database::Prepared(const std::string& sql, const std::vector<Value>& params)
{
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            Fail(db_, "cannot prepare statement");
        found = statements_.emplace(sql, stmt).first;
    }
    Bind(db_, found->second, params);
    return found->second;
}

int64_t Database::Run(const std::string& sql, const std::vector<Value>& params)
{
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = Prepared(sql, params);
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) Fail(db_, "statement failed");
    return sqlite3_last_insert_rowid(db_);
}

int64_t Database::Change(const std::string& sql, const std::vector<Value>& params)
{
    // Held across both steps so that no other thread's statement changes the count in between; Run
    // takes the same recursive lock again.
    std::lock_guard lock(mutex_);
    Run(sql, params);
    return sqlite3_changes64(db_);
}

std::vector<Database::Row> Database::Query(const std::string& sql, const std::vector<Value>& params)
{
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = Prepared(sql, params);
    ResetOnExit reset{stmt};
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) row.push_back(Column(stmt, c));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) Fail(db_, "query failed");
    return rows;
}

void Database::Transaction(const std::function<void()>& work)
{
    // Queuing here would wait for a batch that this very thread is writing. Nested work joins the
    // outer savepoint, so an exception leaving the outer work undoes both.
    if (inBatch) {
        work();
        return;
    }
    Job job;
    job.work = &work;
    bool lead = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(&job);
        if (!writing_) writing_ = lead = true;
    }
    if (!lead) job.wake.acquire();
    if (!job.finished) Lead(job);
    if (job.failure) std::rethrow_exception(job.failure);
}

// Writes one batch, everything queued by now (this caller's change among it), then hands the writing
// on to the first change queued meanwhile, or ends it.
void Database::Lead(Job& self)
{
    std::vector<Job*> batch;
    {
        std::lock_guard lock(queueMutex_);
        batch.swap(queue_);
    }
    inBatch = true;
    RunBatch(batch, self);
    inBatch = false;
    // Testing the queue and clearing writing_ under the lock used for queuing leaves no job
    // without a leader. Example: B and C queue while A writes; A wakes B and writing_ stays true;
    // B's batch takes both jobs and wakes C as finished.
    std::lock_guard lock(queueMutex_);
    if (queue_.empty())
        writing_ = false;
    else
        queue_.front()->wake.release();
}

void Database::RunBatch(std::vector<Job*>& batch, Job& self)
{
    std::lock_guard lock(mutex_);
    bool open = true;
    try {
        // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
        // halfway through a change. On failure every job gets the exception.
        Run("BEGIN IMMEDIATE", {});
    } catch (...) {
        open = false;
        for (Job* job : batch) job->failure = std::current_exception();
    }
    if (open) {
        // Each change in a savepoint of its own, so that a failing one undoes only itself.
        for (Job* job : batch) {
            try {
                Run("SAVEPOINT change", {});
                (*job->work)();
                Run("RELEASE change", {});
            } catch (...) {
                job->failure = std::current_exception();
                // ROLLBACK TO undoes the change but leaves the savepoint open, hence the RELEASE.
                // sqlite3_exec returns a code instead of throwing inside this handler.
                sqlite3_exec(db_, "ROLLBACK TO change; RELEASE change", nullptr, nullptr, nullptr);
            }
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Built before the ROLLBACK, which would replace the connection's error message.
            const auto failure = std::make_exception_ptr(
                std::runtime_error(fmt::format("database: cannot commit: {}", sqlite3_errmsg(db_))));
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            for (Job* job : batch)
                if (!job->failure) job->failure = failure;
        }
    }
    // A reply goes out only from here on: what it reports is in the file.
    for (Job* job : batch) {
        // Set before the release: a woken caller may return at once, and its Job is a local of
        // Transaction.
        job->finished = true;
        if (job != &self) job->wake.release();
    }
}

// Nothing is converted, and a column past the end counts as missing: for the row {7, "abc"},
// column 0 gives 7 while columns 1 and 2 give 0.
int64_t Database::Int(const Row& row, size_t column)
{
    if (column >= row.size() || !std::holds_alternative<int64_t>(row[column])) return 0;
    return std::get<int64_t>(row[column]);
}

std::string Database::Text(const Row& row, size_t column)
{
    if (column >= row.size() || !std::holds_alternative<std::string>(row[column])) return "";
    return std::get<std::string>(row[column]);
}

}  // namespace mahjong::server
