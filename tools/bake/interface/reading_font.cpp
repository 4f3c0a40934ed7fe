// Andika's alternates of "l" and "I" put in place of its plain ones, by a new character map.
#include "bake/interface/reading_font.h"

#include "bake/bake.h"
#include "bake/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace blorvy::bake {
namespace {

/// Big-endian reading that refuses to run off the end.
class Reader {
public:
    // Only a view is kept, so the bytes must outlive the reader; `tablesOf` and `glyphNames` keep
    // theirs in place for as long as they read.
    explicit Reader(std::string_view bytes) : mBytes(bytes) {}

    // Puts the first byte highest: 0x01 0x02 read with size 2 gives 0x0102. Offsets come from the
    // font itself, so each is checked here before it is used.
    uint32_t number(size_t at, int size) const {
        if (at + size > mBytes.size()) throw Error("the font is damaged: a table runs off its end");
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | uint8_t(mBytes[at + i]);
        return value;
    }
    uint16_t u16(size_t at) const { return uint16_t(number(at, 2)); }
    uint32_t u32(size_t at) const { return number(at, 4); }
    std::string_view bytes(size_t at, size_t count) const {
        if (at + count > mBytes.size()) throw Error("the font is damaged: a table runs off its end");
        return mBytes.substr(at, count);
    }

private:
    std::string_view mBytes;
};

// Keeps the low 16 bits and drops the rest in silence, so a caller whose value may be larger has
// to check it itself, as `characterMapTable` does with the size of its format 4 map.
void put16(std::string& out, uint32_t value) {
    out += char(value >> 8 & 0xFF);
    out += char(value & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

struct Table {
    std::string tag;
    std::string bytes;
};

std::vector<Table> tablesOf(std::string_view font) {
    const Reader read(font);
    const uint32_t version = read.u32(0);
    if (version != 0x00010000 && version != 0x74727565) throw Error("not a TrueType font");
    std::vector<Table> tables;
    for (uint16_t i = 0, count = read.u16(4); i < count; ++i) {
        // The directory starts after a header of 12 bytes and takes 16 for each table: tag,
        // checksum, offset and length, so the third record is at 12 + 32 = 44. The old checksum is
        // skipped, since `fontOf` works out new ones.
        const size_t record = 12 + 16 * size_t(i);
        tables.push_back(
            {std::string(read.bytes(record, 4)), std::string(read.bytes(read.u32(record + 8), read.u32(record + 12)))});
    }
    return tables;
}

// Returns a reference into `tables`, so it must not outlive that vector.
const Table& tableOf(const std::vector<Table>& tables, std::string_view tag) {
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const Table& table) { return table.tag == tag; });
    if (found == tables.end()) throw Error(fmt::format("the font has no \"{}\" table", tag));
    return *found;
}

/// Every character that the font maps, from its Unicode map of format 12 or, failing that, of format 4.
std::map<char32_t, uint32_t> characterMap(std::string_view cmap) {
    const Reader read(cmap);
    // Zero means "not found". It cannot be a real offset, because the table's own header stands
    // there.
    size_t full = 0, basic = 0;
    for (uint16_t i = 0, count = read.u16(2); i < count; ++i) {
        const uint16_t platform = read.u16(4 + 8 * i), encoding = read.u16(6 + 8 * i);
        const size_t at = read.u32(8 + 8 * i);
        const uint16_t format = read.u16(at);
        if (format == 12 && (platform == 0 || (platform == 3 && encoding == 10))) full = at;
        if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) basic = at;
    }
    std::map<char32_t, uint32_t> map;
    if (full) {
        for (uint32_t group = 0, groups = read.u32(full + 12); group < groups; ++group) {
            const size_t at = full + 16 + 12 * size_t(group);
            const uint32_t first = read.u32(at), last = read.u32(at + 4), glyph = read.u32(at + 8);
            // Also bounds the loop below: with a `last` of 0xFFFFFFFF, `code <= last` would never
            // become false.
            if (last < first || last > 0x10FFFF) throw Error("the font's character map is damaged");
            for (uint32_t code = first; code <= last; ++code) map[code] = glyph + code - first;
        }
        return map;
    }
    if (!basic) throw Error("the font has no Unicode character map");
    const size_t segments = read.u16(basic + 6) / 2;
    // Four arrays of 16-bit values, with 2 spare bytes after the first. With 3 segments the ends
    // are at 14, the starts at 22, the deltas at 28 and the offsets at 34, counted from `basic`.
    const size_t ends = basic + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                 offsets = deltas + 2 * segments;
    for (size_t segment = 0; segment < segments; ++segment) {
        const uint16_t last = read.u16(ends + 2 * segment), first = read.u16(starts + 2 * segment);
        // The delta is added modulo 65536, which is how it can lower a number: code 97 with delta
        // 65507 gives 65604, which wraps to glyph 68.
        const uint16_t delta = read.u16(deltas + 2 * segment), offset = read.u16(offsets + 2 * segment);
        for (uint32_t code = first; code <= last && code != 0xFFFF; ++code) {
            uint16_t glyph = offset == 0 ? uint16_t(code + delta) : 0;
            if (offset != 0) {
                // The offset counts from the place where it is itself stored, not from the start
                // of the map. A zero found there means that the character has no glyph, so the
                // delta must not be added to it.
                glyph = read.u16(offsets + 2 * segment + offset + 2 * (code - first));
                if (glyph != 0) glyph = uint16_t(glyph + delta);
            }
            if (glyph != 0) map[code] = glyph;
        }
    }
    return map;
}

/// A character map that holds `map` whole (format 12) and its basic plane for readers that know no other (format 4).
std::string characterMapTable(const std::map<char32_t, uint32_t>& map) {
    struct Group {
        uint32_t first, last, glyph;
    };
    std::vector<Group> groups;
    // The map is walked in rising order of code, and a group grows while code and glyph both rise
    // by one. If "a" to "z" are glyphs 68 to 93 and "l" is given another one, three groups result:
    // "a" to "k", "l" alone, and "m" to "z".
    for (const auto& [code, glyph] : map) {
        if (!groups.empty() && groups.back().last + 1 == code &&
            groups.back().glyph + code - groups.back().first == glyph)
            groups.back().last = code;
        else
            groups.push_back({uint32_t(code), uint32_t(code), glyph});
    }
    std::string full;
    put16(full, 12);
    put16(full, 0);
    put32(full, 16 + 12 * uint32_t(groups.size()));
    put32(full, 0);
    put32(full, uint32_t(groups.size()));
    for (const Group& group : groups) {
        put32(full, group.first);
        put32(full, group.last);
        put32(full, group.glyph);
    }

    // Format 4, a segment for each run of the basic plane, and the closing one.
    std::vector<Group> basic;
    // 0xFFFF belongs to the closing segment, so a group that reaches it is cut at 0xFFFE, and
    // groups that start at or beyond it are found in format 12 alone.
    for (const Group& group : groups)
        if (group.first < 0xFFFF) basic.push_back({group.first, std::min<uint32_t>(group.last, 0xFFFE), group.glyph});
    basic.push_back({0xFFFF, 0xFFFF, 1});
    const uint16_t segments = uint16_t(basic.size());
    // Search hints that the format asks for, from the largest power of two that fits: 5 segments
    // give power 4 and log 2, so 8, 2 and 10 - 8 = 2 are written.
    uint16_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    std::string plane;
    put16(plane, 4);
    // A header of 14 bytes, the 2 spare ones and four arrays of 2 bytes a segment: 2 segments make
    // 32.
    put16(plane, 16 + 8 * segments);
    put16(plane, 0);
    put16(plane, 2 * segments);
    put16(plane, 2 * power);
    put16(plane, log);
    put16(plane, 2 * segments - 2 * power);
    for (const Group& group : basic) put16(plane, group.last);
    put16(plane, 0);
    for (const Group& group : basic) put16(plane, group.first);
    for (const Group& group : basic) put16(plane, (group.glyph - group.first) & 0xFFFF);
    for (size_t i = 0; i < basic.size(); ++i) put16(plane, 0);
    // The length was written above in 16 bits, so a larger map would carry a wrong one.
    if (plane.size() > 0xFFFF) throw Error("the font's basic character map is too large");

    std::string table;
    put16(table, 0);
    put16(table, 2);
    put16(table, 3);
    put16(table, 1);
    // The header takes 4 bytes and its two records 8 each, so the first map starts at 20 and the
    // second right behind it.
    put32(table, 20);
    put16(table, 3);
    put16(table, 10);
    put32(table, 20 + uint32_t(plane.size()));
    return table + plane + full;
}

// Adds big-endian words modulo 2^32, as if zeros filled up the last one: the bytes 01 02 03 04 05
// give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t checksum(std::string_view bytes) {
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) word = word << 8 | (at + i < bytes.size() ? uint8_t(bytes[at + i]) : 0);
        sum += word;
    }
    return sum;
}

std::string fontOf(std::vector<Table> tables) {
    // The format wants the directory in order of tag, so that readers can search it by halves.
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    // These four bytes hold the adjustment for the whole file. They must be zero while the sums
    // are taken, both for this table and for the font, and are filled in last.
    for (Table& table : tables)
        if (table.tag == "head" && table.bytes.size() >= 12) table.bytes.replace(8, 4, std::string(4, '\0'));
    const uint16_t count = uint16_t(tables.size());
    uint16_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    std::string font;
    put32(font, 0x00010000);
    put16(font, count);
    put16(font, 16 * power);
    put16(font, log);
    put16(font, 16 * count - 16 * power);
    // The first table follows the directory, whose size is a multiple of 4. Offsets move on by the
    // padded length (54 becomes 56), while the directory records the true one; the padding written
    // below must agree with this.
    uint32_t at = 12 + 16 * uint32_t(count);
    for (const Table& table : tables) {
        font += table.tag;
        put32(font, checksum(table.bytes));
        put32(font, at);
        put32(font, uint32_t(table.bytes.size()));
        at += (uint32_t(table.bytes.size()) + 3) & ~3u;
    }
    // Zero stands for "no such table", which is clear because the directory always comes first.
    size_t head = 0;
    for (const Table& table : tables) {
        if (table.tag == "head") head = font.size();
        font += table.bytes;
        font.append((4 - font.size() % 4) % 4, '\0');
    }
    if (head) {
        // Chosen so that the sum over the finished file comes to 0xB1B0AFBA, which is why nothing
        // may change after it.
        const uint32_t adjustment = 0xB1B0AFBA - checksum(font);
        std::string bytes;
        put32(bytes, adjustment);
        font.replace(head + 8, 4, bytes);
    }
    return font;
}

} // namespace

std::map<std::string, int> glyphNames(std::string_view font) {
    // This must be a copy: the vector from `tablesOf` is gone at the end of the statement, and
    // `read` goes on using the bytes.
    const std::string post = tableOf(tablesOf(font), "post").bytes;
    const Reader read(post);
    if (read.u32(0) != 0x00020000) throw Error("the font keeps no glyph names");
    const uint16_t glyphs = read.u16(32);
    std::vector<std::string> extra;
    // Behind one index for each glyph come the names, each a length byte and then its text. They
    // carry no numbers, so all are gathered in order before an index can be resolved.
    for (size_t at = 34 + 2 * size_t(glyphs); at < post.size();) {
        const uint8_t length = uint8_t(post[at]);
        extra.emplace_back(read.bytes(at + 1, length));
        at += 1 + length;
    }
    std::map<std::string, int> names;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        // Index 260 means the third extra name, 260 - 258 = 2. When two glyphs share a name,
        // `emplace` keeps the lower glyph number.
        const uint16_t index = read.u16(34 + 2 * size_t(glyph));
        // The first 258 are the standard Macintosh names, which the plain letters have.
        if (index >= 258 && index - 258 < extra.size()) names.emplace(extra[index - 258], glyph);
    }
    return names;
}

std::map<char32_t, uint32_t> characterMapOf(std::string_view font) {
    return characterMap(tableOf(tablesOf(font), "cmap").bytes);
}

std::string withGlyphs(std::string_view font, const std::map<char32_t, std::string>& glyphs) {
    std::vector<Table> tables = tablesOf(font);
    const std::map<std::string, int> names = glyphNames(font);
    std::map<char32_t, uint32_t> map = characterMap(tableOf(tables, "cmap").bytes);
    for (const auto& [code, name] : glyphs) {
        const auto found = names.find(name);
        if (found == names.end()) throw Error(fmt::format("the font has no glyph \"{}\"", name));
        // Replaces the character's glyph, or adds the character if the font did not map it.
        map[code] = found->second;
    }
    for (Table& table : tables)
        if (table.tag == "cmap") table.bytes = characterMapTable(map);
    return fontOf(std::move(tables));
}

std::string readingFont(std::string_view andika) {
    return withGlyphs(andika, {{U'l', "l.TailL"}});
}

cairo_font_face_t* readingFace(bool bold) {
    struct Face {
        std::string bytes;
        FT_Face face = nullptr;
        cairo_font_face_t* cairo = nullptr;
    };
    // Static, because the faces refer to the library, and each FreeType face reads from `bytes`
    // for as long as it lives: `FT_New_Memory_Face` makes no copy.
    static FT_Library library = nullptr;
    static Face faces[2];
    Face& made = faces[bold];
    // A null result is not remembered, so a later call tries again.
    if (made.cairo) return made.cairo;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    const std::filesystem::path file = kAndikaFiles[bold];
    if (!std::filesystem::exists(file)) return nullptr;
    made.bytes = readingFont(readFile(file));
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(made.bytes.data()), FT_Long(made.bytes.size()), 0,
                           &made.face) != 0)
        throw Error("the reading font cannot be opened");
    made.cairo = cairo_ft_font_face_create_for_ft_face(made.face, 0);
    return made.cairo;
}

} // namespace blorvy::bake
