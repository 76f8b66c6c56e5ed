#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mahjong::testing {

// One stored report as the test reads it back from the server's SQLite file.
struct StoredReport {
    int64_t id = 0;
    int64_t receivedAt = 0;
    std::string sender;
    std::string framing;
    std::string body;
};

// Reads the report tables straight from the file, independently of the server's own code.
inline std::vector<StoredReport> ReadReports(const std::string& dbPath, const std::string& table)
{
    std::vector<StoredReport> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 5000);
    const std::string sql = "SELECT id, received_at, sender, framing, body FROM " + table + " ORDER BY id";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int column) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
            };
            rows.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), text(2), text(3), text(4)});
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

}  // namespace mahjong::testing
