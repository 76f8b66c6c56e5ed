/*
 * Creates a table for each report kind plus the table of quota counts, then stores every report as
 * one row in a transaction of its own. Schema and insert both get the table from TableName, so
 * they cannot disagree on it.
 */
#include "ReportStore.h"

#include <fmt/format.h>

#include "ReportQuota.h"

namespace mahjong::server {

namespace {

constexpr const char* kTableSchema =
    "CREATE TABLE IF NOT EXISTS {} ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received_at INTEGER NOT NULL,"  // Unix milliseconds
    " sender TEXT NOT NULL,"          // the client's IP address
    " framing TEXT NOT NULL,"         // 'short' or 'long'
    " body TEXT NOT NULL)";

}  // namespace

ReportStore::ReportStore(Database& db) : db_(db)
{
    // The table names are fixed here, never taken from a request.
    for (Kind kind : {Kind::Event, Kind::Error}) db_.Execute(fmt::format(kTableSchema, TableName(kind)));
    ReportQuota::CreateTable(db_);
}

int64_t ReportStore::Add(Kind kind, int64_t receivedAtMs, const std::string& sender, const std::string& body,
                         const std::string& framing)
{
    // A table name cannot be bound as an SQL parameter, so it is formatted in; the four values of
    // the report are bound.
    const std::string sql = fmt::format(
        "INSERT INTO {} (received_at, sender, framing, body) VALUES (?1, ?2, ?3, ?4) RETURNING id", TableName(kind));
    int64_t id = 0;
    db_.Transaction([&] { id = db_.Insert(sql, {receivedAtMs, sender, framing, body}); });
    return id;
}

const char* ReportStore::TableName(Kind kind)
{
    return kind == Kind::Event ? "event_reports" : "error_reports";
}

}  // namespace mahjong::server
