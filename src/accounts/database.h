#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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
    Statement(sqlite3* connection, const char* sql);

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
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement;
    int bound = 0;
};

/// A SQLite file whose commits are on the disk when they return. Failures throw std::runtime_error, and
/// DamagedDatabase when the file is found damaged.
class Database {
public:
    /// Makes the file with `schema` when it is missing. Refuses a file that is empty, is no database, holds another
    /// program's tables or fails a check of its structure; such a file is left as it is.
    explicit Database(const std::filesystem::path& file, const char* schema = "");

    void runScript(const char* sql);

    template <typename... Values>
    Statement query(const char* sql, const Values&... values) {
        Statement statement(connection.get(), sql);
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
    int changedRows() const;
    void requireSound(const std::filesystem::path& file);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection;
};

} // namespace blorvy::accounts
