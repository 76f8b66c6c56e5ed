#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace mahjong::server {

// A statement the database refused. `sqlState` is the standard five-character code where the
// database gives one ("" otherwise); a serialization failure or a deadlock is worth running again.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, std::string sqlState)
        : std::runtime_error(what), sqlState_(std::move(sqlState))
    {
    }
    const std::string& SqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// The storage the feature stores share: SQLite in one file (the embedded default, one server
// process), or PostgreSQL (several server nodes on one database). The stores write one SQL text for
// both: parameters are ?1..?n, integers are INTEGER, ids are INTEGER PRIMARY KEY AUTOINCREMENT and an
// insert that needs its id ends in RETURNING id; the PostgreSQL side translates these. Every value is
// bound, never spliced into the SQL text.
class Database {
public:
    using Value = std::variant<std::monostate, int64_t, double, std::string>;
    using Row = std::vector<Value>;
    enum class Kind { Sqlite, Postgres };

    // Opens `where`: a postgresql:// (or postgres://) connection URL, otherwise the path of an SQLite
    // file (created when missing). Throws std::runtime_error naming the fault (never a password).
    static std::unique_ptr<Database> Open(const std::string& where);

    // True when `where` names a PostgreSQL database rather than a file.
    static bool IsUrl(const std::string& where);

    // `where` as it may be logged: a URL's password is replaced by "***".
    static std::string Describe(const std::string& where);

    virtual ~Database() = default;

    virtual Kind Dialect() const = 0;

    // Runs fixed SQL without parameters (schema set-up); throws on failure.
    virtual void Execute(const std::string& sql) = 0;

    // Runs one statement with `params` bound to ?1..?n; returns how many rows it changed.
    virtual int64_t Run(const std::string& sql, const std::vector<Value>& params) = 0;

    // Runs one statement whose outcome nothing reads before the change ends: when it fails, or changes
    // another number of rows than `expectRows` (when that is not negative), the change fails as if the
    // statement had thrown std::runtime_error(`otherwise`) at once. Inside a change on PostgreSQL it goes
    // to the database together with the next statement that needs an answer, or with the commit, so a
    // run of such statements costs no round trip of its own; elsewhere it runs at once.
    virtual void RunLater(const std::string& sql, const std::vector<Value>& params, int64_t expectRows = -1,
                          const char* otherwise = "database: a statement changed an unexpected number of rows");

    // Runs one INSERT ending in "RETURNING id" and returns that id.
    int64_t Insert(const std::string& sql, const std::vector<Value>& params);

    // Runs one query with `params` bound to ?1..?n and returns every row.
    virtual std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params) = 0;

    // Runs `work` as one all-or-nothing change and returns once it is committed; when `work` throws,
    // its changes are undone and the exception is rethrown. A change made from within a change is part
    // of it. `work` may run more than once (a change that lost a race with another node's is run
    // again from the start), so it sets every result it reports afresh each time.
    virtual void Transaction(const std::function<void()>& work) = 0;

    // Runs the start-up work of the stores (creating tables, upgrading, the house accounts) so that
    // servers starting at once on one database take turns at it.
    virtual void Setup(const std::function<void()>& work) { work(); }

    // What a query ends in to lock the rows it reads of `table` until the change commits: nothing on
    // SQLite, where one change writes at a time anyway; FOR NO KEY UPDATE OF `table` on PostgreSQL, the
    // lock an update of the row takes itself. (FOR UPDATE would also hold off the key checks of rows
    // that refer to it, so two players drawing each other as rob targets would deadlock.)
    std::string LockRowsOf(const char* table) const
    {
        return Dialect() == Kind::Postgres ? std::string(" FOR NO KEY UPDATE OF ") + table : std::string();
    }

    // The integer in `row[column]` (0 for NULL or another type).
    static int64_t Int(const Row& row, size_t column);

    // The text in `row[column]` ("" for NULL or another type).
    static std::string Text(const Row& row, size_t column);
};

}  // namespace mahjong::server
