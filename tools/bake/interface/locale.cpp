// The interface texts that `Locale` reads, gathered from one table for each area.
#include "bake/bake.h"

namespace blorvy::bake {
namespace {

/// The fields as they stand: a key may begin or end with a blank.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

void bakeLocale(Bake& bake) {
    std::string english, spanish;
    for (const std::string& source : bake.sources("locale", ".tsv")) {
        for (const Line& line : bake.lines(source)) {
            const auto fields = fieldsOf(line.text);
            if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty())
                bake.error(line.where, "expected a key, its Spanish and, if it differs from the key, its English");
            else if (line.text.find('=') != std::string::npos || line.text[0] == '[' || line.text[0] == ';')
                bake.error(line.where, "a text cannot hold \"=\", nor a key begin with \"[\" or \";\"");
            else {
                english += fields[0] + "=" + fields[fields.size() == 3 ? 2 : 0] + "\n";
                spanish += fields[0] + "=" + fields[1] + "\n";
            }
        }
    }
    bake.write(Kind::Text, "locale_en", english);
    bake.write(Kind::Text, "locale_es", spanish);
}

const Step kStep("locale", bakeLocale);

} // namespace
} // namespace blorvy::bake
