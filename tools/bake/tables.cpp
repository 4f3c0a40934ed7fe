/*
 * Two steps pass text sources on to the bake: tables lose their extension and the root folder's
 * prefix, and pages go under htmlassets unchanged.
 */
#include "bake/bake.h"

namespace blorvy::bake {
namespace {

void bakeTables(Bake& bake) {
    constexpr std::string_view kRoot = "tables/root/";
    for (const std::string& source : bake.sources("tables")) {
        std::string path = std::filesystem::path(source).replace_extension();
        // "tables/root/a.tsv" is written as "a", while "tables/b/a.tsv" keeps its folders as
        // "tables/b/a".
        if (path.starts_with(kRoot)) path.erase(0, kRoot.size());
        bake.write(Kind::Text, path, bake.read(source), {"content/" + source});
    }
}

void copyPages(Bake& bake) {
    for (const std::string& source : bake.sources("pages"))
        bake.write(Kind::Verbatim, "htmlassets" + source.substr(source.find('/')), bake.read(source),
                   {"content/" + source});
}

const Step kTables("tables", bakeTables, 0);
const Step kPages("pages", copyPages, 0);

} // namespace
} // namespace blorvy::bake
