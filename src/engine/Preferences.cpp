#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/NumberText.h"

namespace engine {

namespace {

using Type = Preferences::Entry::Type;

constexpr const char* MemoryPath = ":memory:";
// How long SQLite keeps retrying when another connection holds a lock. A lock that outlasts it
// gives a busy code, which TryOpen classes as Failed, so a locked file is not moved aside.
constexpr int BusyTimeoutMs = 2000;
// Bounds the row-by-row probing of a damaged table (a preferences table is small).
constexpr int64_t MaxProbedRows = 100'000;

// A salvaged or stored row with its value as SQLite holds it.
struct Row {
    std::string key;
    int64_t rowid = 0;
    int type = 0;
    // The storage class decides which one of the value fields below is filled; for SQLITE_NULL
    // they all keep their defaults. It is separate from `type`, the tag the store wrote, and the
    // two can disagree in a damaged row.
    int valueType = SQLITE_NULL;
    int64_t intValue = 0;
    double floatValue = 0;
    std::string textValue;
};

// What went wrong while opening: damage is handled by salvage, anything else leaves the file alone.
enum class OpenResult { Ok, Damaged, Failed };

bool IsDamageCode(int code)
{
    // Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xFF is 11, which is SQLITE_CORRUPT.
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string FloatText(double value)
{
    return NumberText::Shortest(static_cast<float>(value));
}

int64_t SystemUnixMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Reads one row from a statement whose columns are key, type, value.
Row ReadRow(sqlite3_stmt* statement)
{
    Row row;
    const unsigned char* key = sqlite3_column_text(statement, 0);
    row.key.assign(reinterpret_cast<const char*>(key ? key : reinterpret_cast<const unsigned char*>("")),
                   static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    row.type = sqlite3_column_int(statement, 1);
    row.valueType = sqlite3_column_type(statement, 2);
    if (row.valueType == SQLITE_INTEGER) {
        row.intValue = sqlite3_column_int64(statement, 2);
    } else if (row.valueType == SQLITE_FLOAT) {
        row.floatValue = sqlite3_column_double(statement, 2);
    } else if (row.valueType == SQLITE_TEXT || row.valueType == SQLITE_BLOB) {
        const void* data = sqlite3_column_blob(statement, 2);
        row.textValue.assign(static_cast<const char*>(data ? data : ""),
                             static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
    }
    return row;
}

// Steps `statement` (key, type, value, rowid) and keeps every row read until the first error.
// Answers the rowid of the last row read, or -1.
int64_t ReadRows(sqlite3_stmt* statement, std::map<std::string, Row>& rows)
{
    int64_t lastRowId = -1;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row = ReadRow(statement);
        lastRowId = row.rowid = sqlite3_column_int64(statement, 3);
        if (!row.key.empty()) rows.emplace(row.key, std::move(row));
    }
    sqlite3_reset(statement);
    return lastRowId;
}

int64_t ScanRows(sqlite3* db, const char* sql, std::map<std::string, Row>& rows)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return -1;
    int64_t lastRowId = ReadRows(statement, rows);
    sqlite3_finalize(statement);
    return lastRowId;
}

// Valid UTF-8 without control characters (`key`: nor empty).
bool IsPlainText(const std::string& text, bool key)
{
    if (key && text.empty()) return false;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        if (length == 1 && (c < 0x20 || c == 0x7F) && !(!key && (c == '\n' || c == '\r' || c == '\t'))) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A row as the store writes it: a plain key, a known type, and a value of that type.
bool LooksWritten(const Row& row)
{
    if (!IsPlainText(row.key, true)) return false;
    switch (static_cast<Type>(row.type)) {
        case Type::Int:
            return row.valueType == SQLITE_INTEGER && row.intValue >= INT_MIN && row.intValue <= INT_MAX;
        case Type::Float:
            return row.valueType == SQLITE_FLOAT || row.valueType == SQLITE_INTEGER;
        case Type::String:
            return row.valueType == SQLITE_TEXT && IsPlainText(row.textValue, false);
    }
    return false;
}

// The key index as far as it can be read: rowid -> key.
std::map<int64_t, std::string> ReadKeyIndex(sqlite3* db)
{
    std::map<int64_t, std::string> keys;
    for (const char* sql : {"SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
                            "SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key DESC"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(statement, 0);
                keys.emplace(sqlite3_column_int64(statement, 1),
                             std::string(key ? reinterpret_cast<const char*>(key) : "",
                                         static_cast<size_t>(sqlite3_column_bytes(statement, 0))));
            }
        sqlite3_finalize(statement);
    }
    return keys;
}

// Reads every row that can still be read from a damaged database: a forward and a backward
// scan stop at the first damaged page, so the rows between them are probed one by one.
std::map<std::string, Row> SalvageRows(const std::string& file)
{
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // The damaged file is kept as evidence: closing must not fold its journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Lets SQLite read a file shorter than its header claims (a truncated database) instead of
    // refusing it outright. Only reads follow.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    int64_t forwardLast = ScanRows(db, "SELECT key, type, value, rowid FROM prefs ORDER BY rowid", rows);
    int64_t backwardLast = ScanRows(db, "SELECT key, type, value, rowid FROM prefs ORDER BY rowid DESC", rows);
    int64_t first = std::max<int64_t>(forwardLast, 0) + 1;
    int64_t last = backwardLast > 0 ? backwardLast - 1 : first + MaxProbedRows;
    last = std::min(last, first + MaxProbedRows);
    sqlite3_stmt* probe = nullptr;
    if (first <= last && sqlite3_prepare_v2(db, "SELECT key, type, value, rowid FROM prefs WHERE rowid = ?", -1, &probe,
                                            nullptr) == SQLITE_OK) {
        for (int64_t id = first; id <= last; ++id) {
            sqlite3_bind_int64(probe, 1, id);
            ReadRows(probe, rows);
        }
    }
    sqlite3_finalize(probe);
    std::map<int64_t, std::string> indexed = ReadKeyIndex(db);
    sqlite3_close(db);

    // Only rows that look like what this store writes, and that the key index does not contradict.
    std::map<std::string, Row> trusted;
    for (auto& [key, row] : rows) {
        if (!LooksWritten(row)) continue;
        if (auto entry = indexed.find(row.rowid);
            entry != indexed.end() && entry->second != key && IsPlainText(entry->second, true))
            continue;  // table and index disagree about this row's key and either may be the garbled one
        trusted.emplace(key, std::move(row));
    }
    return trusted;
}

// The open database and its prepared statements. Lives for the whole process.
class Store {
public:
    // Locked by WithStore around a whole action. The methods do not lock it themselves, which lets
    // them call one another; std::mutex cannot be locked twice by the same thread.
    std::mutex mutex;

    // Lines to log once the lock is released: a log subscriber may well use the preferences.
    std::vector<std::pair<LogType, std::string>> TakeReports() { return std::exchange(reports_, {}); }

    bool Open(const std::string& path)
    {
        Close();
        path_ = path;
        std::string reason;
        OpenResult result = TryOpen(path, reason);
        if (result == OpenResult::Ok) return true;
        Close();
        if (result == OpenResult::Damaged) return Recover(path, reason);
        Report(LogType::Error,
               "Preferences: cannot open " + path + " (" + reason + "); keeping preferences in memory only");
        // The file may be locked or read-only rather than damaged: leave it as it is, but start
        // from what can be read of it.
        OpenMemory(SalvageRows(path));
        KeepInMemoryOnly(path, reason);
        return false;
    }

    // Whether a database file was asked for and could not be used: every write then holds for
    // the run only, and says so.
    bool InMemoryOnly() const { return !memoryOnly_.empty(); }

    void Close()
    {
        for (sqlite3_stmt** statement : {&set_, &get_, &has_, &delete_, &deleteAll_, &dump_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
        unsaved_.clear();
        lastError_.clear();
        memoryOnly_.clear();
    }

    const std::string& Path() const { return path_; }

    bool Set(const std::string& key, Type type, int64_t i, double f, const std::string* text)
    {
        Row row;
        row.key = key;
        row.type = static_cast<int>(type);
        if (text) {
            row.valueType = SQLITE_TEXT;
            row.textValue = *text;
        } else if (type == Type::Int) {
            row.valueType = SQLITE_INTEGER;
            row.intValue = i;
        } else {
            row.valueType = SQLITE_FLOAT;
            row.floatValue = f;
        }
        if (!EnsureOpen()) return Unsaved(std::move(row), "no database");
        sqlite3_reset(set_);
        int code = BindKey(set_, key);
        if (code == SQLITE_OK) code = sqlite3_bind_int(set_, 2, static_cast<int>(type));
        if (code == SQLITE_OK) {
            if (text)
                code = text->size() > static_cast<size_t>(Preferences::MaxValueBytes)
                           ? SQLITE_TOOBIG
                           : sqlite3_bind_text(set_, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            else if (type == Type::Int)
                code = sqlite3_bind_int64(set_, 3, i);
            else
                code = sqlite3_bind_double(set_, 3, f);
        }
        if (code != SQLITE_OK) {
            sqlite3_clear_bindings(set_);
            std::string reason = sqlite3_errstr(code);
            if (code == SQLITE_TOOBIG && text)
                reason = "a value of " + std::to_string(text->size()) + " bytes is larger than the " +
                         std::to_string(Preferences::MaxValueBytes) + " the store takes";
            ReportFailure("set", key, reason);
            return Unsaved(std::move(row), reason);
        }
        if (!Step(set_, "set", key)) return Unsaved(std::move(row), lastError_);
        unsaved_.erase(key);
        lastError_.clear();
        return MemoryOnlyWrite();
    }

    // Failed reads and listings set this too, as they also go through ReportFailure. A successful
    // Set, Delete or DeleteAll empties it, and so does Close.
    const std::string& LastError() const { return lastError_; }

    // Reads the row of `key`; false when missing or unreadable.
    bool Get(const std::string& key, Row& row)
    {
        if (auto kept = unsaved_.find(key); kept != unsaved_.end()) {
            if (kept->second) row = *kept->second;
            return kept->second.has_value();
        }
        if (!EnsureOpen()) return false;
        sqlite3_reset(get_);
        BindKey(get_, key);
        int code = sqlite3_step(get_);
        bool found = code == SQLITE_ROW;
        if (found)
            row = ReadRow(get_);
        else if (code != SQLITE_DONE)
            ReportFailure("read", key, sqlite3_errmsg(db_));
        sqlite3_reset(get_);
        return found;
    }

    bool Has(const std::string& key)
    {
        if (auto kept = unsaved_.find(key); kept != unsaved_.end()) return kept->second.has_value();
        if (!EnsureOpen()) return false;
        sqlite3_reset(has_);
        BindKey(has_, key);
        bool found = sqlite3_step(has_) == SQLITE_ROW;
        sqlite3_reset(has_);
        return found;
    }

    bool Delete(const std::string& key)
    {
        if (!EnsureOpen()) return false;
        sqlite3_reset(delete_);
        if (BindKey(delete_, key) != SQLITE_OK || !Step(delete_, "delete", key)) {
            unsaved_[key] = std::nullopt;  // gone for this run all the same
            return false;
        }
        unsaved_.erase(key);
        lastError_.clear();
        return MemoryOnlyWrite();
    }

    bool DeleteAll()
    {
        if (!EnsureOpen()) return false;
        sqlite3_reset(deleteAll_);
        bool ok = Step(deleteAll_, "delete all", "");
        unsaved_.clear();
        if (!ok) {
            // Whatever the file still holds is gone for this run.
            for (const auto& entry : DumpStored()) unsaved_[entry.key] = std::nullopt;
            return false;
        }
        lastError_.clear();
        return MemoryOnlyWrite();
    }

    std::vector<Preferences::Entry> Dump()
    {
        std::map<std::string, Preferences::Entry> merged;
        for (auto& entry : DumpStored()) merged.emplace(entry.key, std::move(entry));
        for (const auto& [key, row] : unsaved_) {
            if (row)
                merged[key] = EntryOf(*row);
            else
                merged.erase(key);
        }
        std::vector<Preferences::Entry> entries;
        for (auto& [key, entry] : merged) entries.push_back(std::move(entry));
        return entries;
    }

    static Preferences::Entry EntryOf(const Row& row)
    {
        Preferences::Entry entry{row.key, static_cast<Type>(row.type), ""};
        if (row.valueType == SQLITE_INTEGER)
            entry.value = row.type == static_cast<int>(Type::Float) ? FloatText(static_cast<double>(row.intValue))
                                                                    : std::to_string(row.intValue);
        else if (row.valueType == SQLITE_FLOAT)
            entry.value = FloatText(row.floatValue);
        else
            entry.value = row.textValue;
        if (row.type < 0 || row.type > static_cast<int>(Type::String)) entry.type = Type::String;
        return entry;
    }

    std::vector<Preferences::Entry> DumpStored()
    {
        std::vector<Preferences::Entry> entries;
        if (!EnsureOpen()) return entries;
        sqlite3_reset(dump_);
        int code;
        while ((code = sqlite3_step(dump_)) == SQLITE_ROW) entries.push_back(EntryOf(ReadRow(dump_)));
        if (code != SQLITE_DONE) ReportFailure("list", "", sqlite3_errmsg(db_));
        sqlite3_reset(dump_);
        return entries;
    }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    std::vector<std::pair<LogType, std::string>> reports_;
    // Values whose write failed, kept for the run (none: deleted); they win over the file.
    std::map<std::string, std::optional<Row>> unsaved_;
    std::string lastError_;
    std::string memoryOnly_;  // why the asked-for file is not in use; empty while it is
    // Prepared together by TryOpen, reused through reset and bind, and finalized by Close.
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* dump_ = nullptr;

    void Report(LogType type, std::string message) { reports_.emplace_back(type, std::move(message)); }

    // Runs one statement of setup; false (with `reason` and the code) when it fails.
    bool Exec(const char* sql, std::string& reason, int& code)
    {
        char* message = nullptr;
        code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            // Copied before the free below, because SQLite allocated the message and it must go
            // back through sqlite3_free.
            reason = message ? message : sqlite3_errstr(code);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    OpenResult TryOpen(const std::string& path, std::string& reason)
    {
        if (path != MemoryPath && IsEmptiedFile(path)) {
            // SQLite would take an empty file for a new database and start over silently.
            reason = "the file is empty (0 bytes)";
            return OpenResult::Damaged;
        }
        int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        bool memory = path == MemoryPath;
        const char* setup[] = {
            memory ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=NORMAL",
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
        };
        for (const char* sql : setup)
            if (!Exec(sql, reason, code)) return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
        if (!memory) {
            std::string check;
            sqlite3_stmt* statement = nullptr;
            // The full check: unlike the quick one it also compares the key index with the table,
            // and a damaged index answers lookups wrongly while whole-table reads look fine.
            code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &statement, nullptr);
            while (code == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                check = text ? reinterpret_cast<const char*>(text) : "";
                if (check != "ok") {
                    std::replace(check.begin(), check.end(), '\n', ' ');
                    reason = "integrity check: " + check;
                    break;
                }
            }
            int stepCode = statement ? sqlite3_errcode(db_) : code;
            sqlite3_finalize(statement);
            if (check != "ok") {
                if (reason.empty()) reason = sqlite3_errstr(stepCode);
                return IsDamageCode(stepCode) || !check.empty() ? OpenResult::Damaged : OpenResult::Failed;
            }
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&set_,
             "INSERT INTO prefs (key, type, value) VALUES (?, ?, ?) "
             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&get_, "SELECT key, type, value FROM prefs WHERE key = ?"},
            {&has_, "SELECT 1 FROM prefs WHERE key = ?"},
            {&delete_, "DELETE FROM prefs WHERE key = ?"},
            {&deleteAll_, "DELETE FROM prefs"},
            {&dump_, "SELECT key, type, value FROM prefs ORDER BY key"},
        };
        for (auto [target, sql] : statements) {
            code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
            if (code != SQLITE_OK) {
                // A table of another shape is not something this store wrote.
                reason = std::string("unexpected table layout: ") + sqlite3_errmsg(db_);
                return OpenResult::Damaged;
            }
        }
        return OpenResult::Ok;
    }

    // A database file cut to 0 bytes with no journal to rebuild it from: everything it held is
    // lost. (A brand-new database never stays empty: opening writes its header and table.)
    static bool IsEmptiedFile(const std::string& path)
    {
        std::error_code error;
        // A path that does not exist gives false here, so a first run goes on to create the
        // database.
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) != 0 || error)
            return false;
        auto wal = std::filesystem::file_size(path + "-wal", error);
        // A missing journal sets `error` and counts as nothing to rebuild from; one with content
        // lets SQLite try.
        return error || wal == 0;
    }

    // Moves the damaged file (and its journal) aside, then rebuilds the store from its rows.
    bool Recover(const std::string& path, const std::string& reason)
    {
        std::error_code error;
        int64_t stamp = SystemUnixMillis();
        std::string aside;
        do {
            aside = path + ".damaged-" + std::to_string(stamp++);
        } while (std::filesystem::exists(aside, error));
        std::filesystem::rename(path, aside, error);
        if (error) {
            Report(LogType::Error, "Preferences: database " + path + " is damaged (" + reason +
                                       ") and cannot be moved aside (" + error.message() +
                                       "); keeping preferences in memory only");
            OpenMemory(SalvageRows(path));
            KeepInMemoryOnly(path, error.message());
            return false;
        }
        // The journal belongs to the damaged file; left in place it would be replayed into the new one.
        std::filesystem::rename(path + "-wal", aside + "-wal", error);
        std::filesystem::remove(path + "-shm", error);

        std::map<std::string, Row> rows = SalvageRows(aside);
        Report(LogType::Error, "Preferences: database " + path + " is damaged (" + reason + "); kept it as " + aside +
                                   " and carried " + std::to_string(rows.size()) +
                                   " readable entries into a fresh database");
        std::string fresh;
        if (TryOpen(path, fresh) == OpenResult::Ok) {
            path_ = path;
            Insert(rows);
            return true;
        }
        Close();
        Report(LogType::Error,
               "Preferences: cannot create " + path + " (" + fresh + "); keeping preferences in memory only");
        OpenMemory(rows);
        KeepInMemoryOnly(path, fresh);
        return false;
    }

    void KeepInMemoryOnly(const std::string& path, const std::string& reason)
    {
        memoryOnly_ = "kept in memory only: " + path + " cannot be written (" + reason + ")";
    }

    // A write that reached the in-memory store of a database that could not be opened answers
    // false with the reason, as a failed write does; the value holds for the run.
    bool MemoryOnlyWrite()
    {
        if (memoryOnly_.empty()) return true;
        lastError_ = memoryOnly_;
        return false;
    }

    // Replaces whatever is open, held writes included, with an in-memory database holding `rows`.
    // False leaves the store closed.
    bool OpenMemory(const std::map<std::string, Row>& rows)
    {
        Close();
        std::string reason;
        if (TryOpen(MemoryPath, reason) != OpenResult::Ok) {
            Report(LogType::Error, "Preferences: cannot open an in-memory database (" + reason + ")");
            Close();
            return false;
        }
        path_ = MemoryPath;
        Insert(rows);
        return true;
    }

    void Insert(const std::map<std::string, Row>& rows)
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [key, row] : rows) {
            sqlite3_reset(set_);
            BindKey(set_, key);
            sqlite3_bind_int(set_, 2, row.type);
            if (row.valueType == SQLITE_INTEGER)
                sqlite3_bind_int64(set_, 3, row.intValue);
            else if (row.valueType == SQLITE_FLOAT)
                sqlite3_bind_double(set_, 3, row.floatValue);
            else if (row.valueType == SQLITE_TEXT)
                sqlite3_bind_text(set_, 3, row.textValue.data(), static_cast<int>(row.textValue.size()),
                                  SQLITE_TRANSIENT);
            else if (row.valueType == SQLITE_BLOB)
                sqlite3_bind_blob(set_, 3, row.textValue.data(), static_cast<int>(row.textValue.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(set_, 3);
            Step(set_, "restore", key);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    // Preferences used before Open still work, for the session only.
    bool EnsureOpen()
    {
        if (db_) return true;
        Report(LogType::Warning, "Preferences: used before Open; keeping preferences in memory only");
        return OpenMemory({});
    }

    // The key is parameter 1 in each statement that takes one, so this serves them all. An
    // oversized key is refused before its length is narrowed to int, and just its first 64 bytes
    // go into the report.
    int BindKey(sqlite3_stmt* statement, const std::string& key)
    {
        if (key.size() > static_cast<size_t>(Preferences::MaxValueBytes)) {
            ReportFailure("bind", key.substr(0, 64) + "...", "key too long");
            return SQLITE_TOOBIG;
        }
        return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    bool Step(sqlite3_stmt* statement, const char* what, const std::string& key)
    {
        bool ok = sqlite3_step(statement) == SQLITE_DONE;
        if (!ok) ReportFailure(what, key, sqlite3_errmsg(db_));
        sqlite3_reset(statement);
        return ok;
    }

    void ReportFailure(const char* what, const std::string& key, const std::string& reason = "")
    {
        lastError_ = reason.empty() ? std::string(sqlite3_errmsg(db_)) : reason;
        Report(LogType::Error, std::string("Preferences: ") + what + (key.empty() ? "" : " of \"" + key + "\"") +
                                   " failed in " + path_ + ": " + lastError_);
    }

    // Keeps a value whose write failed for the rest of the run; answers false.
    bool Unsaved(Row row, const std::string& reason)
    {
        if (!reason.empty()) lastError_ = reason;
        std::string key = row.key;
        unsaved_[key] = std::move(row);
        return false;
    }
};

Store& TheStore()
{
    // Never deleted, so destructors of other static objects can still use preferences while the
    // process exits.
    static Store* store = new Store;
    return *store;
}

// Runs `action` on the store under its lock, then logs what it reported.
template <class Action>
auto WithStore(Action action)
{
    Store& store = TheStore();
    std::vector<std::pair<LogType, std::string>> reports;
    auto flush = [&] {
        for (auto& [type, message] : reports) type == LogType::Error ? Log::Error(message) : Log::Warning(message);
    };
    if constexpr (std::is_void_v<decltype(action(store))>) {
        {
            std::lock_guard lock(store.mutex);
            action(store);
            reports = store.TakeReports();
        }
        flush();
    } else {
        std::unique_lock lock(store.mutex);
        auto result = action(store);
        reports = store.TakeReports();
        lock.unlock();
        flush();
        return result;
    }
}

std::function<void()>& WriteHook()
{
    static std::function<void()> hook;
    return hook;
}

// Passes a write's answer through, running the write hook after one that reached the database.
bool Written(bool ok)
{
    if (ok && WriteHook()) WriteHook()();
    return ok;
}

}  // namespace

void Preferences::SetWriteHook(std::function<void()> hook)
{
    WriteHook() = std::move(hook);
}

bool Preferences::Open(const std::string& path)
{
    return WithStore([&](Store& store) { return store.Open(path); });
}

void Preferences::Close()
{
    WithStore([](Store& store) { store.Close(); });
}

std::string Preferences::Path()
{
    return WithStore([](Store& store) { return store.Path(); });
}

bool Preferences::SetInt(const std::string& key, int value)
{
    return Written(WithStore([&](Store& store) { return store.Set(key, Type::Int, value, 0, nullptr); }));
}

bool Preferences::SetFloat(const std::string& key, float value)
{
    return Written(WithStore([&](Store& store) { return store.Set(key, Type::Float, 0, value, nullptr); }));
}

bool Preferences::SetString(const std::string& key, const std::string& value)
{
    return Written(WithStore([&](Store& store) { return store.Set(key, Type::String, 0, 0, &value); }));
}

int Preferences::GetInt(const std::string& key, int defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::Int) ||
        row.valueType != SQLITE_INTEGER || row.intValue < INT_MIN || row.intValue > INT_MAX)
        return defaultValue;
    return static_cast<int>(row.intValue);
}

float Preferences::GetFloat(const std::string& key, float defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::Float))
        return defaultValue;
    if (row.valueType == SQLITE_FLOAT) return static_cast<float>(row.floatValue);
    if (row.valueType == SQLITE_INTEGER) return static_cast<float>(row.intValue);
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::String) ||
        row.valueType != SQLITE_TEXT)
        return defaultValue;
    return row.textValue;
}

// Ignores the type: it can be true for a key for which a getter of another type returns its
// default.
bool Preferences::HasKey(const std::string& key)
{
    return WithStore([&](Store& store) { return store.Has(key); });
}

bool Preferences::DeleteKey(const std::string& key)
{
    return Written(WithStore([&](Store& store) { return store.Delete(key); }));
}

bool Preferences::DeleteAll()
{
    return Written(WithStore([](Store& store) { return store.DeleteAll(); }));
}

bool Preferences::InMemoryOnly()
{
    return WithStore([](Store& store) { return store.InMemoryOnly(); });
}

std::string Preferences::LastWriteError()
{
    return WithStore([](Store& store) { return store.LastError(); });
}

std::vector<Preferences::Entry> Preferences::Dump()
{
    return WithStore([](Store& store) { return store.Dump(); });
}

}  // namespace engine
