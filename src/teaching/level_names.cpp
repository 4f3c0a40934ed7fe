/*
 * Builds the option texts from a table on first use and returns the same list afterwards; while it
 * is empty, each call reads again.
 */
#include "teaching/level_names.h"

#include "curriculum/tables.h"

namespace blorvy {

const std::vector<std::string>& LevelNames::names() {
    static std::vector<std::string> options;
    if (options.empty())
        for (const TableRow& row : readTable("level_names"))
            options.push_back(row[0] + (row.size() > 1 ? row[1] : ">" + row[0] + "</option>"));
    return options;
}

} // namespace blorvy
