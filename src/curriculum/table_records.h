#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// The course's tables are JSON lists of flat records. They are read field by field, straight into these, without a
/// tree of the whole file: a record's fields as the file gives them.
class TableRecord {
public:
    struct Field {
        enum class Kind : std::uint8_t { Null, Truth, Whole, Natural, Fraction, Text, Nested };
        std::string key;
        Kind kind = Kind::Null;
        bool truth = false;
        std::int64_t whole = 0;
        std::uint64_t natural = 0;
        double fraction = 0;
        std::string text;
    };

    /// A text that must be there; throws, saying which, when it is missing or something else.
    const std::string& text(std::string_view key) const;
    /// A text, or `fallback` where there is no such field; throws when the field is something else.
    std::string textOr(std::string_view key, std::string_view fallback) const;
    /// Whether the field is there and a text.
    bool hasText(std::string_view key) const;
    /// A number that must be there, cut to a whole one; true and false count as 1 and 0.
    int integer(std::string_view key) const;

private:
    friend class TableRecords;
    TableRecord(const Field* begin, const Field* end, bool isObject) : mBegin(begin), mEnd(end), mIsObject(isObject) {}
    /// Of a key given twice, the last holds.
    const Field* find(std::string_view key) const;

    const Field *mBegin, *mEnd;
    bool mIsObject;
};

/// The records of one table, in order. An entry of the list that is no record counts as a record that has nothing.
class TableRecords {
public:
    /// Nothing when the text is no JSON list.
    static std::optional<TableRecords> read(std::string_view json);

    std::size_t size() const { return mRecords.size(); }
    bool empty() const { return mRecords.empty(); }
    TableRecord operator[](std::size_t index) const;

private:
    friend struct RecordCollector;
    struct Span {
        std::size_t first;
        bool isObject;
    };
    std::vector<TableRecord::Field> mFields;
    std::vector<Span> mRecords;
};

} // namespace blorvy
