#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace mahjong::server {

// The server's SQLite file, shared by the feature stores. Every statement is prepared and its values
// are bound, never spliced into the SQL text; statements run one at a time under the connection's lock.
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

    // Runs one query with `params` bound to ?1..?n and returns every row.
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params);

private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace mahjong::server
