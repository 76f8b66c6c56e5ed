#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Database.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace mahjong::server {

// The stores on PostgreSQL through libpq, for several server nodes on one database. Each change is a
// repeatable-read transaction that first locks the row of the player it is for (the stores read it
// with Database::LockRowsOf), so the changes of one player take turns on any number of nodes. A
// change that would write a row another change wrote since it began (a rob's target, a house
// account, a report allowance), or that inserts a key another change took meanwhile, is refused by
// the database and run again from the start, at most kAttempts times. So concurrent changes behave
// as if they ran one after another and nothing is paid twice, while changes of different players
// never wait for each other. (Serializable transactions gave the same answers, but the database
// watches their reads by index page, so changes of unrelated players on the same pages were refused
// and run again more often than they were committed under load.) Connections are opened
// as they are needed, at most `connections` at once; a request waits for a free one. Statements are
// prepared once per connection. Nothing one node needs is kept in its memory.
//
// A change talks to the database in batches (libpq's pipeline mode): its BEGIN goes out with its
// first statement, and the statements given to RunLater wait for the next one that needs an answer
// or for the COMMIT. They run in the order they were given, so a change does what it did one
// statement at a time, in about half the round trips.
class PostgresDatabase : public Database {
public:
    static constexpr int kDefaultConnections = 16;
    // Runs of one change before its serialization failure is given up on (and answered 500).
    static constexpr int kAttempts = 30;

    // Connects to `url` (a libpq connection URL); throws std::runtime_error when the first connection
    // fails.
    explicit PostgresDatabase(const std::string& url, int connections = kDefaultConnections);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    Kind Dialect() const override { return Kind::Postgres; }
    void Execute(const std::string& sql) override;
    int64_t Run(const std::string& sql, const std::vector<Value>& params) override;
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params) override;
    void Transaction(const std::function<void()>& work) override;
    void RunLater(const std::string& sql, const std::vector<Value>& params, int64_t expectRows,
                  const char* otherwise) override;

    // Holds a database-wide lock (an advisory lock) while `work` runs, so nodes starting together set
    // the schema up one after another.
    void Setup(const std::function<void()>& work) override;

    // The statement in PostgreSQL's words: ?N becomes $N (outside quoted text).
    static std::string TranslateParameters(const std::string& sql);

    // Schema text in PostgreSQL's words: INTEGER becomes BIGINT (the stores keep 64-bit values) and
    // INTEGER PRIMARY KEY AUTOINCREMENT an identity column.
    static std::string TranslateSchema(const std::string& sql);

private:
    // A statement waiting in a change's batch: a store's statement (prepared), or a plain command
    // such as BEGIN when `command` is set.
    struct Pending {
        std::string sql;
        std::vector<Value> params;
        bool command = false;
        int64_t expectRows = -1;
        const char* otherwise = "";

        static Pending Command(const char* sql)
        {
            Pending command;
            command.sql = sql;
            command.command = true;
            return command;
        }
    };
    struct Connection {
        PGconn* conn = nullptr;
        std::unordered_map<std::string, std::string> prepared;  // SQL text -> statement name
        int64_t named = 0;                                      // statement names given so far
        bool pipelined = false;                                 // inside a change: statements go in batches
        bool broken = false;                                    // in an unknown state: opened again on release
        std::vector<Pending> pending;
    };
    class Lease;

    Connection& Acquire();
    void Release(Connection& connection);
    std::unique_ptr<Connection> Connect();
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
    // Runs `sql` with `params` on `connection`, prepared; returns the result or throws DatabaseError.
    Result Exec(Connection& connection, const std::string& sql, const std::vector<Value>& params);
    // Sends the batch waiting on a pipelined `connection` followed by `last`, and returns the result of
    // `last`; throws the first failure of the batch (the statements after a failed one do not run).
    Result Flush(Connection& connection, Pending last);
    void Simple(Connection& connection, const char* sql);
    // Ends the change on `connection` without keeping anything of it, and leaves pipeline mode.
    void Abandon(Connection& connection);

    std::string url_;
    int maxConnections_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> free_;
};

}  // namespace mahjong::server
