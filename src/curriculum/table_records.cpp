/*
 * Turns the text of a JSON list into two flat arrays: the fields of the records in file order, and
 * one span per list entry that says where its fields begin. The parser reports its events to
 * RecordCollector, which uses the nesting depth to tell list entries from fields; a false return
 * stops the reading. Indexing a table yields a pair of pointers into the field array, so a
 * TableRecord must not outlive its TableRecords. The typed getters go through find and throw when
 * the entry or the field does not fit.
 */
#include "curriculum/table_records.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace blorvy {

using Json = nlohmann::ordered_json;
using Kind = TableRecord::Field::Kind;

/// Takes the parser's events: the list, its records and their fields. What lies deeper is only counted through.
struct RecordCollector {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    TableRecords& table;
    // 0 is outside the list, 1 among its entries, 2 among the fields of a record. For
    // [{"a":1,"b":[2]},5] the fields are a and b, the 2 is met at depth 3 and dropped, and the 5
    // adds the span {2, false}.
    int depth = 0; ///< of the lists and records open
    bool isList = false;
    std::string name; ///< of the field whose value comes next

    /// A value at the current depth: false ends the reading when the whole is no list.
    template <class Fill>
    bool value(Fill fill) {
        if (depth == 0) return false;
        // A bare entry such as 5 still gets a span, so indexes match the positions in the list.
        if (depth == 1) table.mRecords.push_back({table.mFields.size(), false});
        if (depth != 2) return true;
        TableRecord::Field& field = table.mFields.emplace_back();
        field.key = std::move(name);
        fill(field);
        return true;
    }
    bool open(bool isObject) {
        if (depth == 0 && !isObject) isList = true;
        if (depth == 0 && isObject) return false;
        if (depth == 1) table.mRecords.push_back({table.mFields.size(), isObject});
        // Must run before the depth grows, since value stores a field at depth 2 alone.
        if (depth == 2) value([](TableRecord::Field& field) { field.kind = Kind::Nested; });
        ++depth;
        return true;
    }

    // The field keeps the default kind Null, yet it exists: find returns it.
    bool null() {
        return value([](TableRecord::Field&) {});
    }
    bool boolean(bool truth) {
        return value([&](TableRecord::Field& field) {
            field.kind = Kind::Truth;
            field.truth = truth;
        });
    }
    bool number_integer(number_integer_t number) {
        return value([&](TableRecord::Field& field) {
            field.kind = Kind::Whole;
            field.whole = number;
        });
    }
    // The parser reports non-negative integers here and negative ones to number_integer, so 5
    // becomes Natural and -5 Whole.
    bool number_unsigned(number_unsigned_t number) {
        return value([&](TableRecord::Field& field) {
            field.kind = Kind::Natural;
            field.natural = number;
        });
    }
    bool number_float(number_float_t number, const string_t&) {
        return value([&](TableRecord::Field& field) {
            field.kind = Kind::Fraction;
            field.fraction = number;
        });
    }
    bool string(string_t& text) {
        return value([&](TableRecord::Field& field) {
            field.kind = Kind::Text;
            field.text = std::move(text);
        });
    }
    bool binary(binary_t&) {
        return value([](TableRecord::Field& field) { field.kind = Kind::Nested; });
    }
    bool start_object(std::size_t) { return open(true); }
    bool key(string_t& text) {
        if (depth == 2) name = std::move(text);
        return true;
    }
    bool end_object() {
        --depth;
        return true;
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        --depth;
        return true;
    }
    // Ends the parse without an exception, so read returns nothing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

std::optional<TableRecords> TableRecords::read(std::string_view json) {
    TableRecords table;
    RecordCollector collector{table};
    if (!Json::sax_parse(json, &collector) || !collector.isList) return std::nullopt;
    return table;
}

TableRecord TableRecords::operator[](std::size_t index) const {
    const Span& span = mRecords.at(index);
    // A record ends where the next one begins; the last ends with the field array.
    const std::size_t end = index + 1 < mRecords.size() ? mRecords[index + 1].first : mFields.size();
    return {mFields.data() + span.first, mFields.data() + end, span.isObject};
}

const TableRecord::Field* TableRecord::find(std::string_view key) const {
    if (!mIsObject) throw std::invalid_argument("it is no record");
    // Walking from the back makes {"a":1,"a":2} yield the 2.
    for (const Field* field = mEnd; field != mBegin;)
        if ((--field)->key == key) return field;
    return nullptr;
}

const std::string& TableRecord::text(std::string_view key) const {
    const Field* field = find(key);
    if (!field) throw std::out_of_range("it has no \"" + std::string(key) + "\"");
    if (field->kind != Field::Kind::Text) throw std::invalid_argument("its \"" + std::string(key) + "\" is no text");
    return field->text;
}

std::string TableRecord::textOr(std::string_view key, std::string_view fallback) const {
    // A field that holds null counts as present, so text throws and the fallback is not used.
    return find(key) ? text(key) : std::string(fallback);
}

bool TableRecord::hasText(std::string_view key) const {
    const Field* field = find(key);
    return field && field->kind == Field::Kind::Text;
}

int TableRecord::integer(std::string_view key) const {
    const Field* field = find(key);
    if (!field) throw std::out_of_range("it has no \"" + std::string(key) + "\"");
    switch (field->kind) {
    case Field::Kind::Truth: return static_cast<int>(field->truth);
    case Field::Kind::Whole: return static_cast<int>(field->whole);
    case Field::Kind::Natural: return static_cast<int>(field->natural);
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    case Field::Kind::Fraction: return static_cast<int>(field->fraction);
    default: throw std::invalid_argument("its \"" + std::string(key) + "\" is no number");
    }
}

} // namespace blorvy
