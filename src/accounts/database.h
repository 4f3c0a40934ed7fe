#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace blorvy::accounts {

/// The file is not a sound account database, so nothing more may be read from it or written to it.
struct DamagedDatabase : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Marks a parameter as bytes rather than text.
struct Bytes {
    std::string_view data;
};

/// One prepared statement. Values reach it only as bound parameters.
class Statement {
public:
    /// `kept` marks the database's own statement, which this one borrows while it lives; without it the statement is
    /// this one's alone.
    Statement(sqlite3* connection, sqlite3_stmt* statement, bool* kept);
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    void bind(std::int64_t value);
    void bind(std::string_view text);
    void bind(Bytes bytes);

    /// Moves to the next row; false when there is none.
    bool next();
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    void check(int status) const;

    sqlite3* connection;
    sqlite3_stmt* statement;
    bool* kept;
    int bound = 0;
};

/// A SQLite file whose commits are on the disk when they return. Failures throw std::runtime_error, and
/// DamagedDatabase when the file is found damaged.
class Database {
public:
    /// Makes the file with `schema` when it is missing. Refuses a file that is empty, is no database, holds another
    /// program's tables or fails a check of its structure; such a file is left as it is. The check looks at the whole
    /// file only after an unclean end (the log still holds work); else at the pages that every start reads, and at the
    /// file's length, so that a start takes no longer with a large file: the rest is looked at by the reads that need
    /// it.
    explicit Database(const std::filesystem::path& file, const char* schema = "");
    /// A second connection to a file that the first has opened and checked.
    Database(const std::filesystem::path& file, std::nullptr_t);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void runScript(const char* sql);
    /// Throws DamagedDatabase unless the table and its indexes are whole and agree: a look at their pages alone, as
    /// cheap as the table is small. `table` is one of the schema's own names.
    void requireSoundTable(std::string_view table);

    /// Each text is prepared once, and its statement kept for the next time.
    template <typename... Values>
    Statement query(const char* sql, const Values&... values) {
        Statement statement = prepare(sql);
        (statement.bind(values), ...);
        return statement;
    }

    /// Returns the number of rows changed.
    template <typename... Values>
    int run(const char* sql, const Values&... values) {
        query(sql, values...).next();
        return changedRows();
    }

    std::int64_t lastInsertedId() const;

    /// From now on commits leave the log as it is, and `logPages` tells how long it has grown: the owner copies it
    /// into the file with `copyLog` when that holds up no one.
    void copyLogLater();
    int logPages() const { return pagesInLog; }
    /// Copies what the log holds into the file, and waits a little for the reads that still use it, so that the log
    /// starts again at the next commit.
    void copyLog();
    /// Copies what it can of the log into the file without holding up the writer or any read.
    void copyLogBeside();

    /// Rolls back unless it was committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        void commit();

    private:
        Database& database;
        bool committed = false;
    };

private:
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    /// Finalized before the connection closes, also when opening fails.
    struct KeptStatements : std::unordered_map<std::string, Kept> {
        KeptStatements() = default;
        KeptStatements(const KeptStatements&) = delete;
        KeptStatements& operator=(const KeptStatements&) = delete;
        ~KeptStatements();
    };

    int changedRows() const;
    void requireSound(const std::filesystem::path& file, bool wholly);
    void open(const std::filesystem::path& file);
    void openReadOnly(const std::filesystem::path& file);
    Statement prepare(const char* sql);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection;
    KeptStatements kept;
    int pagesInLog = 0;
};

} // namespace blorvy::accounts
