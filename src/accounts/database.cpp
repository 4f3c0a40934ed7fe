#include "accounts/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>

namespace blorvy::accounts {
namespace {

constexpr int kBusyWaitMilliseconds = 5000;

[[noreturn]] void fail(sqlite3* connection) {
    const char* file = sqlite3_db_filename(connection, "main");
    throw std::runtime_error(fmt::format("{}: {}", file ? file : "account database", sqlite3_errmsg(connection)));
}

/// SQLite reads a null pointer as NULL, not as an empty value.
const char* start(std::string_view text) {
    return text.empty() ? "" : text.data();
}

} // namespace

Statement::Statement(sqlite3* connection, const char* sql)
    : connection(connection), statement(nullptr, sqlite3_finalize) {
    sqlite3_stmt* prepared = nullptr;
    check(sqlite3_prepare_v2(connection, sql, -1, &prepared, nullptr));
    statement.reset(prepared);
}

void Statement::bind(std::int64_t value) {
    check(sqlite3_bind_int64(statement.get(), ++bound, value));
}

void Statement::bind(std::string_view text) {
    check(sqlite3_bind_text64(statement.get(), ++bound, start(text), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind(Bytes bytes) {
    check(sqlite3_bind_blob64(statement.get(), ++bound, start(bytes.data), bytes.data.size(), SQLITE_TRANSIENT));
}

bool Statement::next() {
    const int status = sqlite3_step(statement.get());
    if (status != SQLITE_ROW && status != SQLITE_DONE) fail(connection);
    return status == SQLITE_ROW;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement.get(), column);
}

std::string Statement::text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(statement.get(), column)) : std::string();
}

void Statement::check(int status) const {
    if (status != SQLITE_OK) fail(connection);
}

Database::Database(const std::filesystem::path& file) : connection(nullptr, sqlite3_close) {
    sqlite3* opened = nullptr;
    const int status = sqlite3_open(file.c_str(), &opened);
    connection.reset(opened);
    if (status != SQLITE_OK) throw std::runtime_error(fmt::format("{}: {}", file.string(), sqlite3_errstr(status)));
    // The log files that SQLite makes next take over these permissions.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    sqlite3_busy_timeout(opened, kBusyWaitMilliseconds);
    runScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
}

void Database::runScript(const char* sql) {
    if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(connection.get());
}

std::int64_t Database::lastInsertedId() const {
    return sqlite3_last_insert_rowid(connection.get());
}

int Database::changedRows() const {
    return sqlite3_changes(connection.get());
}

Database::Transaction::Transaction(Database& database) : database(database) {
    database.runScript("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (!committed) sqlite3_exec(database.connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit() {
    database.runScript("COMMIT");
    committed = true;
}

} // namespace blorvy::accounts
