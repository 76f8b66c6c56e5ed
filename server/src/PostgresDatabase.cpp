/*
 * Lends pooled libpq connections to the threads that run the stores' statements, and turns values
 * and results between C++ and PostgreSQL's text form. A lone statement holds a connection just for
 * its own run; Transaction and Setup pin one to the thread through `current`, and statements made
 * inside their work find it there. Within a change, statements queue in the connection's `pending`
 * list until Flush sends them and reads the answers. A failed change goes through Abandon before
 * it is run again or given up. `broken` is raised before each risky step and lowered after it, so
 * an exception in between makes Release reconnect. The pool mutex guards only the two connection
 * lists, since a leased connection belongs to one thread.
 */
#include "PostgresDatabase.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <libpq-fe.h>

namespace mahjong::server {

namespace {

// Type ids of the columns the stores read (pg_type.oid).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Any key will do as long as no other program on the database takes the same advisory lock.
constexpr int64_t kSetupLockKey = 0x6d61686a6f6e67;  // "mahjong"

// The connection this thread works on inside a change or the start-up work, if any.
struct ThreadState {
    // The PostgresDatabase whose connection this is. It is compared with `this` before the pointer
    // below is cast, so a thread working on two databases does not mix up their connections.
    const void* owner = nullptr;
    // Untyped because Connection is a private type of PostgresDatabase and cannot be named here.
    void* connection = nullptr;
    // True inside Transaction, false in Setup's own work, which holds a connection without a
    // change around it. A Transaction called within Setup therefore starts a real change on the
    // held connection instead of joining one.
    bool inTransaction = false;
};
// Being per thread, this is found only by statements run on the thread that started the change.
// Work that hands a statement to another thread would run it on another connection, outside the
// change.
thread_local ThreadState current;

// A taken key counts as a collision because the next run starts with a new snapshot and can see
// the row that took it. A clash that comes back on every run is still thrown once the attempts are
// used up.
bool Retryable(const std::string& sqlState)
{
    // Serialization failure, deadlock, and a key taken by a change committed meanwhile.
    return sqlState == "40001" || sqlState == "40P01" || sqlState == "23505";
}

// Results are requested in text format, so each value is parsed from text by its column type.
// Integers and booleans both become int64_t, and types not listed come back as strings.
Database::Value ColumnValue(const PGresult* res, int row, int column)
{
    if (PQgetisnull(res, row, column)) return std::monostate{};
    const char* text = PQgetvalue(res, row, column);
    switch (PQftype(res, column)) {
        case kInt2:
        case kInt4:
        case kInt8:
            return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
        case kBool:
            return static_cast<int64_t>(text[0] == 't' ? 1 : 0);
        case kFloat4:
        case kFloat8:
            return std::strtod(text, nullptr);
        // For example "42" gives the integer 42, while "42.5" gives the double 42.5.
        case kNumeric:  // a SUM of integers; whole unless it has a fraction
            if (std::string_view(text).find_first_of(".eE") == std::string_view::npos)
                return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
            return std::strtod(text, nullptr);
        default:
            // The length comes from libpq rather than from a search for the terminator.
            return std::string(text, static_cast<size_t>(PQgetlength(res, row, column)));
    }
}

// The values of a statement as libpq sends them: text, or a null pointer for NULL. `texts` keeps the
// text the pointers point into.
std::vector<const char*> ParameterTexts(const std::vector<Database::Value>& params, std::vector<std::string>& texts)
{
    // Sized once up front: growing `texts` later could move its strings and leave the pointers in
    // `values` dangling. The caller must keep `texts` alive until the statement has been sent.
    texts.assign(params.size(), std::string());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        const Database::Value& value = params[i];
        if (std::holds_alternative<int64_t>(value))
            texts[i] = std::to_string(std::get<int64_t>(value));
        else if (std::holds_alternative<double>(value))
            texts[i] = fmt::format("{}", std::get<double>(value));
        else if (std::holds_alternative<std::string>(value)) {
            texts[i] = std::get<std::string>(value);
            // Sent as C text, a zero byte would silently cut the value short.
            if (texts[i].find('\0') != std::string::npos)
                throw DatabaseError("database: a text value holds a zero byte", "22021");
        } else
            continue;  // NULL
        values[i] = texts[i].c_str();
    }
    return values;
}

// `res` may be null when nothing came back, as after a failed send. The SQLSTATE is then empty,
// which Retryable does not accept, and the message is taken from the connection.
DatabaseError Refused(const PGresult* res, PGconn* conn, const char* what)
{
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    const char* message = res ? PQresultErrorMessage(res) : "";
    return DatabaseError(fmt::format("database: {}: {}", what, *message ? message : PQerrorMessage(conn)),
                         state ? state : "");
}

bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The connection a piece of work uses: the one its thread already holds (inside a change or the
// start-up work), or one from the pool for as long as the lease lives.
class PostgresDatabase::Lease {
public:
    // Borrowing the thread's own connection keeps a statement inside its change. Taking a second
    // one would run it outside the change and, with every connection in use, could leave the
    // thread waiting for itself.
    explicit Lease(PostgresDatabase& db) : db_(db)
    {
        if (current.owner == &db) {
            connection_ = static_cast<Connection*>(current.connection);
            return;
        }
        connection_ = &db.Acquire();
        owned_ = true;
    }
    ~Lease()
    {
        // A borrowed connection stays with the outer lease, which gives it back when its work
        // ends.
        if (owned_) db_.Release(*connection_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& Get() { return *connection_; }
    bool Owned() const { return owned_; }

private:
    PostgresDatabase& db_;
    Connection* connection_ = nullptr;
    bool owned_ = false;
};

PostgresDatabase::PostgresDatabase(const std::string& url, int connections)
    : url_(url), maxConnections_(connections < 1 ? 1 : connections)
{
    // The first connection is opened now, so a wrong address or password ends the start.
    auto first = Connect();
    // The pool owns connections through `all_`, while `free_` holds plain pointers to the idle
    // ones. The pointers stay valid when `all_` grows, because only the unique_ptrs move.
    free_.push_back(first.get());
    all_.push_back(std::move(first));
}

PostgresDatabase::~PostgresDatabase()
{
    // No lease may be alive at this point, since every connection is closed whether or not it is
    // in use.
    for (auto& connection : all_) PQfinish(connection->conn);
}

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::Connect()
{
    auto connection = std::make_unique<Connection>();
    connection->conn = PQconnectdb(url_.c_str());
    if (PQstatus(connection->conn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the connection together with its message.
        const std::string message = PQerrorMessage(connection->conn);
        PQfinish(connection->conn);
        throw std::runtime_error(fmt::format("database: cannot connect to {}: {}", Describe(url_), message));
    }
    // Notices (such as "relation already exists, skipping") are not the server's log.
    PQsetNoticeProcessor(
        connection->conn, [](void*, const char*) {}, nullptr);
    return connection;
}

// Takes an idle connection, or opens one while there is room, or waits for a release. Connecting
// happens without the mutex, so a slow connect does not hold up threads that are returning or
// taking other connections.
PostgresDatabase::Connection& PostgresDatabase::Acquire()
{
    std::unique_lock lock(poolMutex_);
    while (free_.empty()) {
        if (static_cast<int>(all_.size()) < maxConnections_) {
            // The null entry counts toward the limit. With a limit of 16 and 15 entries, a second
            // thread arriving during this connect sees 16 and waits instead of opening a
            // seventeenth.
            all_.push_back(nullptr);  // keeps the place while connecting outside the lock
            lock.unlock();
            std::unique_ptr<Connection> fresh;
            try {
                fresh = Connect();
            } catch (...) {
                lock.lock();
                // Several threads may have null entries at once. They are interchangeable, so
                // removing or filling the first one found is right.
                all_.erase(std::find(all_.begin(), all_.end(), nullptr));
                throw;
            }
            lock.lock();
            Connection& made = *fresh;
            *std::find(all_.begin(), all_.end(), nullptr) = std::move(fresh);
            // Handed straight to the caller without passing through `free_`; it first enters that
            // list on release.
            return made;
        }
        // The loop tests `free_` again after waking, because another thread may have taken the
        // released connection first, or the wake-up may be spurious.
        poolFree_.wait(lock);
    }
    // The most recently released connection goes first, which favours one that already has
    // statements prepared.
    Connection* connection = free_.back();
    free_.pop_back();
    return *connection;
}

void PostgresDatabase::Release(Connection& connection)
{
    // A connection the database dropped (a restart, a network cut), or one left in the middle of a
    // batch, is opened again before its next use.
    if (connection.broken || PQstatus(connection.conn) != CONNECTION_OK) {
        PQfinish(connection.conn);
        connection.conn = PQconnectdb(url_.c_str());
        PQsetNoticeProcessor(
            connection.conn, [](void*, const char*) {}, nullptr);
        // Prepared statements belong to the database session and ended with the old one. Keeping
        // their names would make later statements refer to something the new session does not
        // have.
        connection.prepared.clear();
        connection.pending.clear();
        connection.pipelined = connection.broken = false;
    }
    {
        // Listed as idle only after any reconnecting is done, so no other thread can pick it up
        // halfway.
        std::lock_guard lock(poolMutex_);
        free_.push_back(&connection);
    }
    poolFree_.notify_one();
}

std::string PostgresDatabase::TranslateParameters(const std::string& sql)
{
    std::string out;
    out.reserve(sql.size());
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled quote inside quoted text flips the flag twice and so leaves it as it was. For
        // example, `id = ?1 AND note = 'it''s ?2'` becomes `id = $1 AND note = 'it''s ?2'`.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9')
            out += '$';
        else
            out += c;
    }
    return out;
}

std::string PostgresDatabase::TranslateSchema(const std::string& sql)
{
    static const std::string kAutoId = "INTEGER PRIMARY KEY AUTOINCREMENT";
    static const std::string kInteger = "INTEGER";
    std::string out;
    for (size_t i = 0; i < sql.size();) {
        const bool wordStart = i == 0 || !IsWordChar(sql[i - 1]);
        // Tried before the plain INTEGER rule, which matches the start of the same text and would
        // leave PRIMARY KEY AUTOINCREMENT behind. The word tests keep names such as INTEGERS or
        // MY_INTEGER unchanged.
        if (wordStart && sql.compare(i, kAutoId.size(), kAutoId) == 0) {
            out += "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
            i += kAutoId.size();
        } else if (wordStart && sql.compare(i, kInteger.size(), kInteger) == 0 &&
                   (i + kInteger.size() == sql.size() || !IsWordChar(sql[i + kInteger.size()]))) {
            out += "BIGINT";
            i += kInteger.size();
        } else {
            out += sql[i++];
        }
    }
    return out;
}

void PostgresDatabase::Simple(Connection& connection, const char* sql)
{
    // PQexec takes several statements in one text, which prepared statements cannot, but it does
    // not work in pipeline mode. Callers must be outside a batch.
    Result res(PQexec(connection.conn, sql), PQclear);
    const ExecStatusType status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(res.get(), PG_DIAG_SQLSTATE);
        throw DatabaseError(fmt::format("database: {}", PQerrorMessage(connection.conn)), state ? state : "");
    }
}

PostgresDatabase::Result PostgresDatabase::Exec(Connection& connection, const std::string& sql,
                                                const std::vector<Value>& params)
{
    // In a change, a statement that needs its answer also pushes out everything queued before it,
    // so it sees the effects of those writes.
    if (connection.pipelined) return Flush(connection, {.sql = sql, .params = params, .command = false});
    // The key is the text as the store wrote it, so the translation is done only when a statement
    // is prepared. Values must go in `params`: text with values written into it would add a new
    // prepared statement for each value.
    auto found = connection.prepared.find(sql);
    if (found == connection.prepared.end()) {
        const std::string name = fmt::format("s{}", ++connection.named);
        Result prepared(PQprepare(connection.conn, name.c_str(), TranslateParameters(sql).c_str(), 0, nullptr),
                        PQclear);
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            throw Refused(prepared.get(), connection.conn, "cannot prepare statement");
        found = connection.prepared.emplace(sql, name).first;
    }
    std::vector<std::string> texts;
    const std::vector<const char*> values = ParameterTexts(params, texts);
    Result res(PQexecPrepared(connection.conn, found->second.c_str(), static_cast<int>(params.size()), values.data(),
                              nullptr, nullptr, 0),
               PQclear);
    const ExecStatusType status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Refused(res.get(), connection.conn, "statement failed");
    return res;
}

PostgresDatabase::Result PostgresDatabase::Flush(Connection& connection, Pending last)
{
    // The queue is emptied before anything is sent, so a failure here cannot leave statements
    // behind to be sent again by the next flush.
    std::vector<Pending> batch = std::move(connection.pending);
    connection.pending.clear();
    batch.push_back(std::move(last));
    // Anything going wrong between the first statement sent and the last result read leaves the
    // connection in a state nobody can tell: it is opened again when released.
    connection.broken = true;
    PGconn* conn = connection.conn;
    // The statements prepared by this batch, by their position in it.
    std::vector<const std::string*> preparing(batch.size(), nullptr);
    for (size_t i = 0; i < batch.size(); ++i) {
        const Pending& item = batch[i];
        bool sent = false;
        if (item.command) {
            // Commands such as BEGIN and COMMIT go out unprepared and without parameters, and add
            // nothing to the `prepared` map.
            sent = PQsendQueryParams(conn, item.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        } else {
            auto found = connection.prepared.find(item.sql);
            if (found == connection.prepared.end()) {
                const std::string name = fmt::format("s{}", ++connection.named);
                if (PQsendPrepare(conn, name.c_str(), TranslateParameters(item.sql).c_str(), 0, nullptr) != 1)
                    throw Refused(nullptr, conn, "cannot send a statement");
                // Recorded before the database has confirmed it, so the same text later in this
                // batch is sent by name without preparing it twice. If the preparation fails, the
                // entry is removed while the results are read.
                found = connection.prepared.emplace(item.sql, name).first;
                // Points at the key inside the map, which stays in place when an unordered_map
                // grows.
                preparing[i] = &found->first;
            }
            std::vector<std::string> texts;
            // May throw on a zero byte after part of the batch was sent. `broken` is still set
            // then, so the half-sent batch ends with the connection.
            const std::vector<const char*> values = ParameterTexts(item.params, texts);
            sent = PQsendQueryPrepared(conn, found->second.c_str(), static_cast<int>(item.params.size()), values.data(),
                                       nullptr, nullptr, 0) == 1;
        }
        if (!sent) throw Refused(nullptr, conn, "cannot send a statement");
    }
    // Marks where the database resumes after an error: it skips the statements between a failed
    // one and this point.
    if (PQpipelineSync(conn) != 1) throw Refused(nullptr, conn, "cannot send a statement");

    // Every result is read, up to the end of the batch, even after a failure, so the connection can go on.
    std::exception_ptr failure;
    // Holds the last statement's result until the whole batch has been read; results of earlier
    // statements are checked and dropped.
    Result answer(nullptr, PQclear);
    const auto fail = [&](std::exception_ptr why) {
        if (!failure) failure = why;
    };
    for (size_t i = 0; i < batch.size(); ++i) {
        // A statement prepared in this batch has two answers to read, the preparation's and its
        // own; the others have just their own, so they start at part 1.
        for (int part = preparing[i] ? 0 : 1; part < 2; ++part) {
            const bool preparation = part == 0;
            bool done = false;
            // In pipeline mode a null result ends the answers of one statement, not of the batch,
            // so this loop runs once per part.
            while (PGresult* raw = PQgetResult(conn)) {
                Result res(raw, PQclear);
                const ExecStatusType status = PQresultStatus(raw);
                done = true;
                if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                    if (preparation) continue;
                    const char* changed = PQcmdTuples(raw);
                    const int64_t rows = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
                    if (i + 1 == batch.size())
                        answer = std::move(res);
                    else if (batch[i].expectRows >= 0 && rows != batch[i].expectRows)
                        fail(std::make_exception_ptr(std::runtime_error(batch[i].otherwise)));
                    continue;
                }
                // A statement that was not prepared (it failed, or an earlier one did) is prepared anew
                // when next used.
                if (preparation) connection.prepared.erase(*preparing[i]);
                // Aborted statements are only consequences of an earlier failure. In the batch
                // BEGIN, UPDATE, COMMIT with a failing UPDATE, the UPDATE's error is kept and the
                // COMMIT's aborted result is passed over.
                if (status != PGRES_PIPELINE_ABORTED)
                    fail(std::make_exception_ptr(
                        Refused(raw, conn, preparation ? "cannot prepare statement" : "statement failed")));
            }
            if (!done) throw Refused(nullptr, conn, "the connection was lost");
        }
    }
    const Result sync(PQgetResult(conn), PQclear);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC)
        throw Refused(sync.get(), conn, "the connection was lost");
    // Once the sync result has been read, the connection's state is known again even if a
    // statement failed. Lowering the flag before the rethrow lets Abandon send its ROLLBACK on
    // this same connection.
    connection.broken = false;
    if (failure) std::rethrow_exception(failure);
    if (!answer) throw Refused(nullptr, conn, "statement failed");
    return answer;
}

void PostgresDatabase::Execute(const std::string& sql)
{
    Lease lease(*this);
    Connection& connection = lease.Get();
    if (!connection.pipelined) return Simple(connection, TranslateSchema(sql).c_str());
    // Text of several statements cannot go in a batch: the change goes on outside pipeline mode for it.
    Flush(connection, Pending::Command("SELECT 1"));
    // Raised over both mode switches, so a failure before the batch is resumed gets the connection
    // replaced on release. The transaction itself stays open, as leaving pipeline mode does not
    // end it.
    connection.broken = true;
    if (PQexitPipelineMode(connection.conn) != 1) throw Refused(nullptr, connection.conn, "cannot leave the batch");
    connection.pipelined = false;
    Simple(connection, TranslateSchema(sql).c_str());
    if (PQenterPipelineMode(connection.conn) != 1) throw Refused(nullptr, connection.conn, "cannot start a batch");
    connection.pipelined = true;
    connection.broken = false;
}

int64_t PostgresDatabase::Run(const std::string& sql, const std::vector<Value>& params)
{
    Lease lease(*this);
    const Result res = Exec(lease.Get(), sql, params);
    // PQcmdTuples gives the count as text, such as "3" after an UPDATE of three rows, and empty
    // text for statements that have no count; those return 0.
    const char* changed = PQcmdTuples(res.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

std::vector<Database::Row> PostgresDatabase::Query(const std::string& sql, const std::vector<Value>& params)
{
    Lease lease(*this);
    const Result res = Exec(lease.Get(), sql, params);
    std::vector<Row> rows;
    const int count = PQntuples(res.get()), columns = PQnfields(res.get());
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(res.get(), r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

void PostgresDatabase::RunLater(const std::string& sql, const std::vector<Value>& params, int64_t expectRows,
                                const char* otherwise)
{
    // Queuing makes sense only while a later Flush is certain to come from the running change.
    // Elsewhere the base class handles the statement.
    if (current.owner != this || !current.inTransaction || !static_cast<Connection*>(current.connection)->pipelined)
        return Database::RunLater(sql, params, expectRows, otherwise);
    // The SQL and values are copied, but `otherwise` is kept as a bare pointer and must outlive
    // the batch, as a string literal does.
    static_cast<Connection*>(current.connection)
        ->pending.push_back(
            {.sql = sql, .params = params, .command = false, .expectRows = expectRows, .otherwise = otherwise});
}

void PostgresDatabase::Abandon(Connection& connection)
{
    // Flush would send these ahead of the ROLLBACK, and if one of them failed the ROLLBACK would
    // be skipped with the rest.
    connection.pending.clear();
    if (!connection.pipelined) {
        PQclear(PQexec(connection.conn, "ROLLBACK"));
        return;
    }
    // A connection left in the middle of a batch cannot roll back; it is dropped and opened again,
    // which the database takes as a rollback.
    if (!connection.broken) {
        try {
            Flush(connection, Pending::Command("ROLLBACK"));
        } catch (...) {
            // The error is swallowed because the caller is already handling the one that ended the
            // change; reconnecting on release takes the place of the rollback.
            connection.broken = true;
        }
    }
    if (!connection.broken && PQexitPipelineMode(connection.conn) != 1) connection.broken = true;
    if (!connection.broken) connection.pipelined = false;
}

// Since `work` may run many times, it must set anything it keeps outside the database afresh on
// each run.
void PostgresDatabase::Transaction(const std::function<void()>& work)
{
    // A nested call joins the outer change, with no BEGIN or COMMIT of its own. An exception
    // passes out to the outer call, which rolls back both.
    if (current.owner == this && current.inTransaction) {
        work();
        return;
    }
    Lease lease(*this);
    Connection& connection = lease.Get();
    const ThreadState saved = current;
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 1;; ++attempt) {
        current = {this, &connection, true};
        try {
            if (PQenterPipelineMode(connection.conn) != 1)
                throw Refused(nullptr, connection.conn, "cannot start a batch");
            connection.pipelined = true;
            connection.pending.push_back(Pending::Command("BEGIN ISOLATION LEVEL REPEATABLE READ"));
            work();
            Flush(connection, Pending::Command("COMMIT"));
            connection.broken = true;
            if (PQexitPipelineMode(connection.conn) != 1)
                throw Refused(nullptr, connection.conn, "cannot leave the batch");
            connection.pipelined = connection.broken = false;
            current = saved;
            return;
        } catch (const DatabaseError& e) {
            // Put back before cleaning up, so the thread no longer counts as inside the change.
            // Under Setup this restores Setup's state rather than an empty one.
            current = saved;
            Abandon(connection);
            // A broken connection ends the attempts even for a retryable error, because it is
            // reopened only on release and this lease keeps it until the call returns.
            if (!Retryable(e.SqlState()) || attempt >= kAttempts || connection.broken) throw;
        } catch (...) {
            current = saved;
            Abandon(connection);
            throw;
        }
        // Apart by a little, so that the changes that collided do not collide again.
        const int spreadMs = 1 << std::min(attempt, 6);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(100, 1000 * spreadMs)(random)));
    }
}

void PostgresDatabase::Setup(const std::function<void()>& work)
{
    Lease lease(*this);
    Connection& connection = lease.Get();
    const ThreadState saved = current;
    // Pins the connection that holds the lock, so the statements and changes in `work` run on it
    // too and need no second connection.
    current = {this, &connection, false};
    const std::string lock = fmt::format("SELECT pg_advisory_lock({})", kSetupLockKey);
    const std::string unlock = fmt::format("SELECT pg_advisory_unlock({})", kSetupLockKey);
    try {
        Simple(connection, lock.c_str());
        work();
        Simple(connection, unlock.c_str());
    } catch (...) {
        // An advisory lock taken this way belongs to the session and would outlast the work on a
        // pooled connection. The result is ignored so that the first error is the one thrown.
        PQclear(PQexec(connection.conn, unlock.c_str()));
        current = saved;
        throw;
    }
    current = saved;
}

}  // namespace mahjong::server
