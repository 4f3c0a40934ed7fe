/*
 * Splits a table's text into lines and those at their tabs, dropping lines that start with '#'.
 */
#include "curriculum/tables.h"

#include "engine/assets.h"
#include "engine/text.h"

namespace blorvy {

std::vector<TableRow> readTable(std::string_view name) {
    std::vector<TableRow> rows;
    for (const auto& line : text::lines(assets::text("tables/" + std::string(name))))
        if (!line.starts_with('#')) rows.push_back(text::split(line, '\t'));
    return rows;
}

const std::string& fieldOf(const TableRow& row, std::size_t index) {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return index < row.size() ? row[index] : none;
}

} // namespace blorvy
