#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

namespace mahjong::server {

bool Database::IsUrl(const std::string& where)
{
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::string Database::Describe(const std::string& where)
{
    if (!IsUrl(where)) return where;
    // scheme://user:password@host... : the password is what lies between the first ':' after the
    // scheme and the '@' that ends the user part.
    const size_t begin = where.find("://") + 3;
    const size_t at = where.find('@', begin);
    const size_t slash = where.find('/', begin);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return where;
    const size_t colon = where.find(':', begin);
    if (colon == std::string::npos || colon > at) return where;
    return where.substr(0, colon + 1) + "***" + where.substr(at);
}

std::unique_ptr<Database> Database::Open(const std::string& where)
{
    if (IsUrl(where)) return std::make_unique<PostgresDatabase>(where);
    return std::make_unique<SqliteDatabase>(where);
}

void Database::RunLater(const std::string& sql, const std::vector<Value>& params, int64_t expectRows,
                        const char* otherwise)
{
    if (const int64_t changed = Run(sql, params); expectRows >= 0 && changed != expectRows)
        throw std::runtime_error(otherwise);
}

int64_t Database::Insert(const std::string& sql, const std::vector<Value>& params)
{
    const auto rows = Query(sql, params);
    if (rows.empty()) throw DatabaseError("database: an insert returned no id", "");
    return Int(rows[0], 0);
}

// Nothing is converted, and a column past the end counts as missing: for the row {7, "abc"},
// column 0 gives 7 while columns 1 and 2 give 0.
int64_t Database::Int(const Row& row, size_t column)
{
    if (column >= row.size() || !std::holds_alternative<int64_t>(row[column])) return 0;
    return std::get<int64_t>(row[column]);
}

std::string Database::Text(const Row& row, size_t column)
{
    if (column >= row.size() || !std::holds_alternative<std::string>(row[column])) return "";
    return std::get<std::string>(row[column]);
}

}  // namespace mahjong::server
