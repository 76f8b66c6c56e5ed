#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mahjong::server {

// The server's SQLite file, shared by the feature stores. Every statement is prepared and its values
// are bound, never spliced into the SQL text; statements run one at a time under the connection's lock.
// The file is in WAL mode with synchronous=NORMAL: a crash of the server loses nothing committed, a
// power cut may lose the last commits but never leaves a half-done transaction.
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

    // Runs `work` inside one write transaction that no other statement of the server can interleave
    // with; commits when it returns, rolls back and rethrows when it throws.
    void Transaction(const std::function<void()>& work);

    // The integer in `row[column]` (0 for NULL or another type).
    static int64_t Int(const Row& row, size_t column);

    // The text in `row[column]` ("" for NULL or another type).
    static std::string Text(const Row& row, size_t column);

private:
    sqlite3_stmt* Prepared(const std::string& sql, const std::vector<Value>& params);

    sqlite3* db_ = nullptr;
    // Recursive so that the statements of a transaction take the lock the transaction already holds.
    std::recursive_mutex mutex_;
    // Statements are prepared once per SQL text and reset after each use.
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace mahjong::server
