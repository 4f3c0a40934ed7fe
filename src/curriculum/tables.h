#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace blorvy {

/// The fields of one line of a table; never empty.
using TableRow = std::vector<std::string>;

/// The rows of `content/tables/<name>.tsv` without its comments. A missing table is reported and has none.
std::vector<TableRow> readTable(std::string_view name);

/// "" for a field that the row lacks.
const std::string& fieldOf(const TableRow& row, std::size_t index);

template <class List, class Value>
bool listHolds(const List& list, const Value& value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

} // namespace blorvy
