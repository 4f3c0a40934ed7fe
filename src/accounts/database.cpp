#include "accounts/database.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace blorvy::accounts {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyWaitMilliseconds = 5000;
constexpr int kMostNapsForReads = 20;
constexpr auto kNapForReads = std::chrono::microseconds(200);
constexpr std::string_view kHeader("SQLite format 3\0", 16);
constexpr std::size_t kMostProblemsTold = 3;
constexpr const char* kRestore =
    "nothing was changed; restore it from a copy, or move it away to start with no accounts";

[[noreturn]] void fail(sqlite3* connection) {
    const char* file = sqlite3_db_filename(connection, "main");
    const std::string where = file && *file ? file : "the account database";
    const int code = sqlite3_extended_errcode(connection) & 0xff;
    const std::string_view message = sqlite3_errmsg(connection);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ||
        message.find("malformed") != std::string_view::npos)
        throw DamagedDatabase(fmt::format("{} is damaged ({}); {}", where, sqlite3_errmsg(connection), kRestore));
    throw std::runtime_error(fmt::format("{}: {}", where, sqlite3_errmsg(connection)));
}

/// Whether the folder lies on a file system mounted read-only, where nothing can change the file while it is open.
bool isOnReadOnlyFileSystem(const fs::path& folder) {
    struct statvfs status {};
    return statvfs(folder.empty() ? "." : folder.c_str(), &status) == 0 && (status.f_flag & ST_RDONLY) != 0;
}

/// Why this process cannot write in the folder, as the system says it; "" when it can, or when there is no folder.
std::string writeProblem(const fs::path& folder) {
    if (isOnReadOnlyFileSystem(folder)) return std::strerror(EROFS);
    if (access(folder.empty() ? "." : folder.c_str(), W_OK) == 0 || errno == ENOENT) return "";
    return std::strerror(errno);
}

bool isReadOnlyFolder(const fs::path& folder) {
    return !writeProblem(folder).empty();
}

/// A problem that an integrity check found, on one line: it heads some with a line that names the database.
std::string oneLine(const std::string& problem) {
    std::string line;
    for (std::size_t start = 0; start < problem.size();) {
        std::size_t end = problem.find('\n', start);
        if (end == std::string::npos) end = problem.size();
        const std::string_view part = std::string_view(problem).substr(start, end - start);
        if (!part.empty() && !(part.starts_with("*** in database ") && part.ends_with(" ***")))
            line += (line.empty() ? "" : " ") + std::string(part);
        start = end + 1;
    }
    return line;
}

/// Up to the length of the header; nothing when there is no such file.
std::optional<std::string> startOf(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error(fmt::format("{} cannot be read", file.string()));
    std::string start(kHeader.size(), '\0');
    stream.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(stream.gcount()));
    return start;
}

/// Made under another name and moved into place once whole, so that an interrupted first start leaves no empty file
/// that the next start would have to refuse.
void makeFile(const fs::path& file, const char* schema) {
    const fs::path made = file.string() + ".new";
    fs::remove(made);
    fs::remove(made.string() + "-journal");
    {
        sqlite3* opened = nullptr;
        const int status = sqlite3_open_v2(made.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
        if (status != SQLITE_OK) throw std::runtime_error(fmt::format("{}: {}", made.string(), sqlite3_errstr(status)));
        fs::permissions(made, fs::perms::owner_read | fs::perms::owner_write);
        const std::string script = std::string("PRAGMA synchronous = FULL; BEGIN;") + schema + "COMMIT;";
        if (sqlite3_exec(opened, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(opened);
    }
    fs::rename(made, file);
}

/// SQLite reads a null pointer as NULL, not as an empty value.
const char* start(std::string_view text) {
    return text.empty() ? "" : text.data();
}

} // namespace

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement, bool* kept)
    : connection(connection), statement(statement), kept(kept) {}

Statement::Statement(Statement&& other) noexcept
    : connection(other.connection), statement(std::exchange(other.statement, nullptr)), kept(other.kept),
      bound(other.bound) {}

Statement::~Statement() {
    if (!statement) return;
    if (!kept) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    *kept = false;
}

void Statement::bind(std::int64_t value) {
    check(sqlite3_bind_int64(statement, ++bound, value));
}

void Statement::bind(std::string_view text) {
    check(sqlite3_bind_text64(statement, ++bound, start(text), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind(Bytes bytes) {
    check(sqlite3_bind_blob64(statement, ++bound, start(bytes.data), bytes.data.size(), SQLITE_TRANSIENT));
}

bool Statement::next() {
    const int status = sqlite3_step(statement);
    if (status != SQLITE_ROW && status != SQLITE_DONE) fail(connection);
    return status == SQLITE_ROW;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement, column);
}

std::string Statement::text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string();
}

void Statement::check(int status) const {
    if (status != SQLITE_OK) fail(connection);
}

Database::Database(const fs::path& file, const char* schema) : connection(nullptr, sqlite3_close) {
    auto start = startOf(file);
    const std::string unwritable = writeProblem(file.parent_path());
    const bool readOnly = !unwritable.empty();
    if (!start && readOnly)
        throw std::runtime_error(fmt::format("{} cannot be written ({}), so there are no accounts and no progress can "
                                             "be saved; choose a folder that can be written",
                                             file.parent_path().string(), unwritable));
    if (!start) {
        // Committed work that lies only in the log would be lost under a new file.
        std::error_code error;
        if (fs::file_size(file.string() + "-wal", error) > 0 && !error)
            throw std::runtime_error(
                fmt::format("{} is missing but its log {}-wal is there; {}", file.string(), file.string(), kRestore));
        makeFile(file, schema);
        start = startOf(file);
    }
    if (!start || start->empty()) throw DamagedDatabase(fmt::format("{} is empty; {}", file.string(), kRestore));
    if (*start != kHeader)
        throw DamagedDatabase(fmt::format("{} is not an account database; {}", file.string(), kRestore));

    // Committed work left in the log means that the last program to write did not end as it should.
    std::error_code error;
    const bool endedUncleanly = fs::file_size(file.string() + "-wal", error) > 0 && !error;
    if (readOnly) {
        // Only read: what asks to write is refused by SQLite with "attempt to write a readonly database".
        open(file);
        requireSound(file, endedUncleanly);
        runScript("PRAGMA foreign_keys = ON;");
        return;
    }
    open(file);

    // Before anything is written: a damaged file is only ever read.
    requireSound(file, endedUncleanly);
    runScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    Transaction transaction(*this);
    runScript(schema);
    transaction.commit();
}

Database::Database(const fs::path& file, std::nullptr_t) : connection(nullptr, sqlite3_close) {
    open(file);
    runScript("PRAGMA foreign_keys = ON;");
}

Database::KeptStatements::~KeptStatements() {
    for (const auto& [sql, statement] : *this) sqlite3_finalize(statement.statement);
}

void Database::open(const fs::path& file) {
    if (isReadOnlyFolder(file.parent_path())) return openReadOnly(file);
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    connection.reset(opened);
    if (status != SQLITE_OK) throw std::runtime_error(fmt::format("{}: {}", file.string(), sqlite3_errstr(status)));
    // The log files that SQLite makes next take over these permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    sqlite3_busy_timeout(opened, kBusyWaitMilliseconds);
}

void Database::openReadOnly(const fs::path& file) {
    // Immutable, since a read-only file system lets no one write it and keeps SQLite from making its shared log. A
    // folder that only this process may not write may still be written by another, whose log is then there to read.
    std::error_code error;
    const bool immutable = isOnReadOnlyFileSystem(file.parent_path()) || !fs::exists(file.string() + "-wal", error);
    std::string uri = "file:";
    for (const char letter : fs::absolute(file).string())
        uri +=
            letter == '%' || letter == '?' || letter == '#' ? fmt::format("%{:02X}", letter) : std::string(1, letter);
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2((uri + (immutable ? "?immutable=1" : "?mode=ro")).c_str(), &opened,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    connection.reset(opened);
    if (status != SQLITE_OK) throw std::runtime_error(fmt::format("{}: {}", file.string(), sqlite3_errstr(status)));
}

Statement Database::prepare(const char* sql) {
    const auto [found, isNew] = kept.try_emplace(sql);
    Kept& statement = found->second;
    if (isNew && sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.statement,
                                    nullptr) != SQLITE_OK) {
        kept.erase(found);
        fail(connection.get());
    }
    if (!statement.inUse) {
        statement.inUse = true;
        return Statement(connection.get(), statement.statement, &statement.inUse);
    }
    // Asked again while the kept one still reads.
    sqlite3_stmt* another = nullptr;
    if (sqlite3_prepare_v2(connection.get(), sql, -1, &another, nullptr) != SQLITE_OK) fail(connection.get());
    return Statement(connection.get(), another, nullptr);
}

void Database::requireSound(const fs::path& file, bool wholly) {
    // A file cut short holds fewer pages than its header says.
    std::optional<std::int64_t> pageCount, pageSize;
    for (auto row = query("PRAGMA page_count"); row.next();) pageCount = row.integer(0);
    for (auto row = query("PRAGMA page_size"); row.next();) pageSize = row.integer(0);
    std::error_code error;
    const auto size = static_cast<std::int64_t>(fs::file_size(file, error));
    if (!error && pageCount && pageSize && *pageCount * *pageSize > size && !wholly)
        throw DamagedDatabase(fmt::format("{} is damaged (cut short); {}", file.string(), kRestore));
    std::vector<std::string> problems;
    const auto check = [&](const char* sql) {
        for (auto row = query(sql); row.next();)
            if (const std::string line = row.text(0); line != "ok" && problems.size() < kMostProblemsTold)
                problems.push_back(oneLine(line));
    };
    if (wholly) {
        check("PRAGMA quick_check");
    } else {
        // What every start reads first, which stays small however many profiles, events and recordings there are.
        check("PRAGMA quick_check(sqlite_schema)");
        for (const char* table : {"accounts", "classes", "learners"})
            if (query("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?", table).next())
                check(fmt::format("PRAGMA quick_check({})", table).c_str());
    }
    if (!problems.empty())
        throw DamagedDatabase(
            fmt::format("{} is damaged ({}); {}", file.string(), fmt::join(problems, "; "), kRestore));
    auto tables = query("SELECT count(*), count(CASE name WHEN 'accounts' THEN 1 END) FROM sqlite_schema "
                        "WHERE type = 'table'");
    if (tables.next() && tables.integer(0) > 0 && tables.integer(1) == 0)
        throw std::runtime_error(fmt::format("{} holds another program's tables, not accounts", file.string()));
}

void Database::requireSoundTable(std::string_view table) {
    const std::string check = fmt::format("PRAGMA integrity_check({})", table);
    for (auto row = query(check.c_str()); row.next();)
        if (const std::string line = row.text(0); line != "ok")
            throw DamagedDatabase(
                fmt::format("{} is damaged ({})", sqlite3_db_filename(connection.get(), "main"), oneLine(line)));
}

void Database::runScript(const char* sql) {
    if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(connection.get());
}

void Database::copyLogLater() {
    // A hook of its own replaces the copying that SQLite does at the commit that takes the log past its bound.
    sqlite3_wal_hook(
        connection.get(),
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<Database*>(self)->pagesInLog = pages;
            return SQLITE_OK;
        },
        this);
}

void Database::copyLog() {
    // Then it waits for the reads that began before, which are short, so that the next commit starts the log again:
    // with reads all the while, a log that is only copied would grow on. It waits a few milliseconds at most, in
    // short naps; a read that takes longer is left, and the log is copied again after the next commit.
    sqlite3_busy_handler(
        connection.get(),
        [](void*, int naps) {
            if (naps >= kMostNapsForReads) return 0;
            std::this_thread::sleep_for(kNapForReads);
            return 1;
        },
        nullptr);
    const int status =
        sqlite3_wal_checkpoint_v2(connection.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    sqlite3_busy_timeout(connection.get(), kBusyWaitMilliseconds);
    if (status != SQLITE_OK && status != SQLITE_BUSY) fail(connection.get());
}

void Database::copyLogBeside() {
    // A connection learns that the file keeps a log only once it has read from it.
    runScript("SELECT 1 FROM sqlite_schema LIMIT 1");
    const int status =
        sqlite3_wal_checkpoint_v2(connection.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (status != SQLITE_OK && status != SQLITE_BUSY) fail(connection.get());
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
