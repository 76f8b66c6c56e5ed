#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

using Type = Preferences::Entry::Type;

constexpr const char* MemoryPath = ":memory:";
constexpr int BusyTimeoutMs = 2000;
// Bounds the row-by-row probing of a damaged table (a preferences table is small).
constexpr int64_t MaxProbedRows = 100'000;

// A salvaged or stored row with its value as SQLite holds it.
struct Row {
    std::string key;
    int type = 0;
    int valueType = SQLITE_NULL;
    int64_t intValue = 0;
    double floatValue = 0;
    std::string textValue;
};

// What went wrong while opening: damage is handled by salvage, anything else leaves the file alone.
enum class OpenResult { Ok, Damaged, Failed };

bool IsDamageCode(int code)
{
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string FloatText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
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
        row.textValue.assign(static_cast<const char*>(data ? data : ""), static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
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
        lastRowId = sqlite3_column_int64(statement, 3);
        if (!row.key.empty())
            rows.emplace(row.key, std::move(row));
    }
    sqlite3_reset(statement);
    return lastRowId;
}

int64_t ScanRows(sqlite3* db, const char* sql, std::map<std::string, Row>& rows)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    int64_t lastRowId = ReadRows(statement, rows);
    sqlite3_finalize(statement);
    return lastRowId;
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
    if (first <= last
        && sqlite3_prepare_v2(db, "SELECT key, type, value, rowid FROM prefs WHERE rowid = ?", -1, &probe, nullptr)
               == SQLITE_OK) {
        for (int64_t id = first; id <= last; ++id) {
            sqlite3_bind_int64(probe, 1, id);
            ReadRows(probe, rows);
        }
    }
    sqlite3_finalize(probe);
    sqlite3_close(db);
    return rows;
}

// The open database and its prepared statements. Lives for the whole process.
class Store {
public:
    std::mutex mutex;

    // Lines to log once the lock is released: a log subscriber may well use the preferences.
    std::vector<std::pair<LogType, std::string>> TakeReports() { return std::exchange(reports_, {}); }

    bool Open(const std::string& path)
    {
        Close();
        path_ = path;
        std::string reason;
        OpenResult result = TryOpen(path, reason);
        if (result == OpenResult::Ok)
            return true;
        Close();
        if (result == OpenResult::Damaged)
            return Recover(path, reason);
        Report(LogType::Error, "Preferences: cannot open " + path + " (" + reason + "); keeping preferences in memory only");
        // The file may be locked or read-only rather than damaged: leave it as it is, but start
        // from what can be read of it.
        OpenMemory(SalvageRows(path));
            return false;
    }

    void Close()
    {
        for (sqlite3_stmt** statement : {&set_, &get_, &has_, &delete_, &deleteAll_, &dump_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
    }

    const std::string& Path() const { return path_; }

    void Set(const std::string& key, Type type, int64_t i, double f, const std::string* text)
    {
        if (!EnsureOpen())
            return;
        sqlite3_reset(set_);
        BindKey(set_, key);
        sqlite3_bind_int(set_, 2, static_cast<int>(type));
        if (text)
            sqlite3_bind_text(set_, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else if (type == Type::Int)
            sqlite3_bind_int64(set_, 3, i);
        else
            sqlite3_bind_double(set_, 3, f);
        Step(set_, "set", key);
    }

    // Reads the row of `key`; false when missing or unreadable.
    bool Get(const std::string& key, Row& row)
    {
        if (!EnsureOpen())
            return false;
        sqlite3_reset(get_);
        BindKey(get_, key);
        int code = sqlite3_step(get_);
        bool found = code == SQLITE_ROW;
        if (found)
            row = ReadRow(get_);
        else if (code != SQLITE_DONE)
            ReportFailure("read", key);
        sqlite3_reset(get_);
        return found;
    }

    bool Has(const std::string& key)
    {
        if (!EnsureOpen())
            return false;
        sqlite3_reset(has_);
        BindKey(has_, key);
        bool found = sqlite3_step(has_) == SQLITE_ROW;
        sqlite3_reset(has_);
        return found;
    }

    void Delete(const std::string& key)
    {
        if (!EnsureOpen())
            return;
        sqlite3_reset(delete_);
        BindKey(delete_, key);
        Step(delete_, "delete", key);
    }

    void DeleteAll()
    {
        if (!EnsureOpen())
            return;
        sqlite3_reset(deleteAll_);
        Step(deleteAll_, "delete all", "");
    }

    std::vector<Preferences::Entry> Dump()
    {
        std::vector<Preferences::Entry> entries;
        if (!EnsureOpen())
            return entries;
        sqlite3_reset(dump_);
        int code;
        while ((code = sqlite3_step(dump_)) == SQLITE_ROW) {
            Row row = ReadRow(dump_);
            Preferences::Entry entry{row.key, static_cast<Type>(row.type), ""};
            if (row.valueType == SQLITE_INTEGER)
                entry.value = row.type == static_cast<int>(Type::Float) ? FloatText(static_cast<double>(row.intValue))
                                                                      : std::to_string(row.intValue);
            else if (row.valueType == SQLITE_FLOAT)
                entry.value = FloatText(row.floatValue);
            else
                entry.value = row.textValue;
            if (row.type < 0 || row.type > static_cast<int>(Type::String))
                entry.type = Type::String;
            entries.push_back(std::move(entry));
        }
        if (code != SQLITE_DONE)
            ReportFailure("list", "");
        sqlite3_reset(dump_);
        return entries;
    }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    std::vector<std::pair<LogType, std::string>> reports_;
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
            reason = message ? message : sqlite3_errstr(code);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    OpenResult TryOpen(const std::string& path, std::string& reason)
    {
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
            if (!Exec(sql, reason, code))
                return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
        if (!memory) {
            std::string check;
            sqlite3_stmt* statement = nullptr;
            code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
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
                if (reason.empty())
                    reason = sqlite3_errstr(stepCode);
                return IsDamageCode(stepCode) || !check.empty() ? OpenResult::Damaged : OpenResult::Failed;
            }
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&set_, "INSERT INTO prefs (key, type, value) VALUES (?, ?, ?) "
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
            Report(LogType::Error, "Preferences: database " + path + " is damaged (" + reason + ") and cannot be moved aside ("
                       + error.message() + "); keeping preferences in memory only");
            OpenMemory(SalvageRows(path));
            return false;
        }
        // The journal belongs to the damaged file; left in place it would be replayed into the new one.
        std::filesystem::rename(path + "-wal", aside + "-wal", error);
        std::filesystem::remove(path + "-shm", error);

        std::map<std::string, Row> rows = SalvageRows(aside);
        Report(LogType::Error, "Preferences: database " + path + " is damaged (" + reason + "); kept it as " + aside
                   + " and carried " + std::to_string(rows.size()) + " readable entries into a fresh database");
        std::string fresh;
        if (TryOpen(path, fresh) == OpenResult::Ok) {
            path_ = path;
            Insert(rows);
            return true;
        }
        Close();
        Report(LogType::Error, "Preferences: cannot create " + path + " (" + fresh + "); keeping preferences in memory only");
        OpenMemory(rows);
        return false;
    }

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
                sqlite3_bind_text(set_, 3, row.textValue.data(), static_cast<int>(row.textValue.size()), SQLITE_TRANSIENT);
            else if (row.valueType == SQLITE_BLOB)
                sqlite3_bind_blob(set_, 3, row.textValue.data(), static_cast<int>(row.textValue.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(set_, 3);
            Step(set_, "restore", key);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    // Preferences used before Open still work, for the session only.
    bool EnsureOpen()
    {
        if (db_)
            return true;
        Report(LogType::Warning, "Preferences: used before Open; keeping preferences in memory only");
        return OpenMemory({});
    }

    static void BindKey(sqlite3_stmt* statement, const std::string& key)
    {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    void Step(sqlite3_stmt* statement, const char* what, const std::string& key)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            ReportFailure(what, key);
        sqlite3_reset(statement);
    }

    void ReportFailure(const char* what, const std::string& key)
    {
        Report(LogType::Error, std::string("Preferences: ") + what + (key.empty() ? "" : " of \"" + key + "\"") + " failed in "
                   + path_ + ": " + sqlite3_errmsg(db_));
    }
};

Store& TheStore()
{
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
        for (auto& [type, message] : reports)
            type == LogType::Error ? Log::Error(message) : Log::Warning(message);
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

}  // namespace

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

void Preferences::SetInt(const std::string& key, int value)
{
    WithStore([&](Store& store) { store.Set(key, Type::Int, value, 0, nullptr); });
}

void Preferences::SetFloat(const std::string& key, float value)
{
    WithStore([&](Store& store) { store.Set(key, Type::Float, 0, value, nullptr); });
}

void Preferences::SetString(const std::string& key, const std::string& value)
{
    WithStore([&](Store& store) { store.Set(key, Type::String, 0, 0, &value); });
}

int Preferences::GetInt(const std::string& key, int defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::Int)
        || row.valueType != SQLITE_INTEGER || row.intValue < INT_MIN || row.intValue > INT_MAX)
        return defaultValue;
    return static_cast<int>(row.intValue);
}

float Preferences::GetFloat(const std::string& key, float defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::Float))
        return defaultValue;
    if (row.valueType == SQLITE_FLOAT)
        return static_cast<float>(row.floatValue);
    if (row.valueType == SQLITE_INTEGER)
        return static_cast<float>(row.intValue);
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue)
{
    Row row;
    if (!WithStore([&](Store& store) { return store.Get(key, row); }) || row.type != static_cast<int>(Type::String)
        || row.valueType != SQLITE_TEXT)
        return defaultValue;
    return row.textValue;
}

bool Preferences::HasKey(const std::string& key)
{
    return WithStore([&](Store& store) { return store.Has(key); });
}

void Preferences::DeleteKey(const std::string& key)
{
    WithStore([&](Store& store) { store.Delete(key); });
}

void Preferences::DeleteAll()
{
    WithStore([](Store& store) { store.DeleteAll(); });
}

std::vector<Preferences::Entry> Preferences::Dump()
{
    return WithStore([](Store& store) { return store.Dump(); });
}

}  // namespace engine
