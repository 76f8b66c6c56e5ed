#include "SqliteDatabase.h"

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

[[noreturn]] void Fail(sqlite3* db, const std::string& what)
{
    throw DatabaseError(fmt::format("database: {}: {}", what, sqlite3_errmsg(db)), "");
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Database::Value>& params)
{
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const SqliteDatabase::Value& value = params[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<int64_t>(value))
            rc = sqlite3_bind_int64(stmt, index, std::get<int64_t>(value));
        else if (std::holds_alternative<double>(value))
            rc = sqlite3_bind_double(stmt, index, std::get<double>(value));
        else if (std::holds_alternative<std::string>(value)) {
            const std::string& text = std::get<std::string>(value);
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
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
        }
    }
}

}  // namespace

// One queued change. Its caller waits on `wake`, released once the change is committed or failed
// (`finished`), or when the caller is to write the next batch.
struct SqliteDatabase::Job {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    bool finished = false;
    std::binary_semaphore wake{0};
};

namespace {
// Set while this thread writes a batch: a change made from within a change is part of it.
thread_local bool inBatch = false;
}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path)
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
    Execute(fmt::format("PRAGMA journal_size_limit={}", kJournalLimitBytes));
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
    sqlite3* checkpointDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(checkpointDb);
        // Without a second connection, the writer's own checkpoint past kCheckpointPages does it all.
        sqlite3_wal_hook(db_, &SqliteDatabase::OnWalCommit, this);
        return;
    }
    sqlite3_busy_timeout(checkpointDb, 100);
    // Replaces the automatic checkpoint after commits (setting a WAL hook switches that off).
    sqlite3_wal_hook(db_, &SqliteDatabase::OnWalCommit, this);
    checkpointer_ = std::thread([this, checkpointDb] { CheckpointLoop(checkpointDb); });
}

SqliteDatabase::~SqliteDatabase()
{
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Every quarter second, a passive checkpoint: it copies what no reader still needs and never waits
// for the request connection; the WAL starts over once all of it has been copied.
void SqliteDatabase::CheckpointLoop(sqlite3* db)
{
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(250));
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
}

int SqliteDatabase::OnWalCommit(void* self, sqlite3*, const char*, int pages)
{
    static_cast<SqliteDatabase*>(self)->walPages_ = pages;
    return SQLITE_OK;
}

// Between two batches, with the writing held: copies what the background checkpoint has not copied
// yet and starts the WAL over, so the next batch writes at its start. Without this a steady stream of
// batches never leaves the WAL fully copied at the moment a batch begins, and it grows for as long as
// the stream lasts. A failure (the background checkpoint holding the lock) is tried again after the
// next batch.
void SqliteDatabase::StartWalOver()
{
    std::lock_guard lock(mutex_);
    int logPages = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, &logPages, &copied) == SQLITE_OK)
        walPages_ = 0;
}

void SqliteDatabase::Execute(const std::string& sql)
{
    std::lock_guard lock(mutex_);
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(fmt::format("database: {}", message));
    }
}

sqlite3_stmt* SqliteDatabase::Prepared(const std::string& sql, const std::vector<Value>& params)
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

int64_t SqliteDatabase::Run(const std::string& sql, const std::vector<Value>& params)
{
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = Prepared(sql, params);
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) Fail(db_, "statement failed");
    return sqlite3_changes64(db_);
}

std::vector<SqliteDatabase::Row> SqliteDatabase::Query(const std::string& sql, const std::vector<Value>& params)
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

void SqliteDatabase::Transaction(const std::function<void()>& work)
{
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
void SqliteDatabase::Lead(Job& self)
{
    std::vector<Job*> batch;
    {
        std::lock_guard lock(queueMutex_);
        batch.swap(queue_);
    }
    inBatch = true;
    RunBatch(batch, self);
    inBatch = false;
    if (walPages_.load() >= kCheckpointPages) StartWalOver();
    std::lock_guard lock(queueMutex_);
    if (queue_.empty())
        writing_ = false;
    else
        queue_.front()->wake.release();
}

void SqliteDatabase::RunBatch(std::vector<Job*>& batch, Job& self)
{
    std::lock_guard lock(mutex_);
    bool open = true;
    try {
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
                sqlite3_exec(db_, "ROLLBACK TO change; RELEASE change", nullptr, nullptr, nullptr);
            }
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const auto failure = std::make_exception_ptr(
                std::runtime_error(fmt::format("database: cannot commit: {}", sqlite3_errmsg(db_))));
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            for (Job* job : batch)
                if (!job->failure) job->failure = failure;
        }
    }
    // A reply goes out only from here on: what it reports is in the file.
    for (Job* job : batch) {
        job->finished = true;
        if (job != &self) job->wake.release();
    }
}

}  // namespace mahjong::server
