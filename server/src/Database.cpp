#include "Database.h"

#include <stdexcept>

#include <fmt/format.h>
#include <sqlite3.h>

namespace mahjong::server {

namespace {

// Leaves a cached statement ready for its next use, whatever happened while it ran.
struct ResetOnExit {
    sqlite3_stmt* handle;
    ~ResetOnExit() {
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
    }
};

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(fmt::format("database: {}: {}", what, sqlite3_errmsg(db)));
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Database::Value>& params) {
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
            rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) Fail(db, "cannot bind parameter");
    }
}

Database::Value Column(sqlite3_stmt* stmt, int column) {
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

Database::Database(const std::string& path) {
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
}

Database::~Database() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Database::Execute(const std::string& sql) {
    std::lock_guard lock(mutex_);
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(fmt::format("database: {}", message));
    }
}

sqlite3_stmt* Database::Prepared(const std::string& sql, const std::vector<Value>& params) {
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

int64_t Database::Run(const std::string& sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = Prepared(sql, params);
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail(db_, "statement failed");
    return sqlite3_last_insert_rowid(db_);
}

int64_t Database::Change(const std::string& sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    Run(sql, params);
    return sqlite3_changes64(db_);
}

std::vector<Database::Row> Database::Query(const std::string& sql, const std::vector<Value>& params) {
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

void Database::Transaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    Execute("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error(fmt::format("database: cannot commit: {}", message));
    }
}

int64_t Database::Int(const Row& row, size_t column) {
    if (column >= row.size() || !std::holds_alternative<int64_t>(row[column])) return 0;
    return std::get<int64_t>(row[column]);
}

std::string Database::Text(const Row& row, size_t column) {
    if (column >= row.size() || !std::holds_alternative<std::string>(row[column])) return "";
    return std::get<std::string>(row[column]);
}

}  // namespace mahjong::server
