/*
 * Lays PNG pictures out as a labelled grid on a white sheet, itself a PNG. writeContactSheets
 * finds the files, sorts them by sortKey and hands them on in groups. contactSheet decodes a whole
 * group before it draws, because the shape of the cells comes from the pictures' proportions.
 * drawCell then fills one cell at a time in coordinates that start at the cell's corner.
 */
#include "bake/pictures/sheet.h"

#include "bake/bake.h"
#include "bake/text.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kLabelHeight = 18;
constexpr int kGap = 6;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface decode(const SheetCell& cell) {
    // A view that shrinks from the front as Cairo reads, so the callback needs no separate
    // position. Data that ends too soon becomes a read error.
    std::string_view rest = cell.png;
    const auto read = [](void* closure, unsigned char* data, unsigned length) {
        auto& bytes = *static_cast<std::string_view*>(closure);
        if (bytes.size() < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, bytes.data(), length);
        bytes.remove_prefix(length);
        return CAIRO_STATUS_SUCCESS;
    };
    Surface picture(cairo_image_surface_create_from_png_stream(read, &rest), cairo_surface_destroy);
    // Cairo returns a surface in an error state, not null, so the status has to be asked.
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) throw Error(cell.label + " is not a PNG");
    return picture;
}

// The advance counts spaces too, unlike the width of the ink, so lines can be measured while they
// grow.
double advanceOf(cairo_t* sheet, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(sheet, text.c_str(), &extents);
    return extents.x_advance;
}

// Leaves its clip, shift and scale on the context; the caller must save before and restore after.
void drawCell(cairo_t* sheet, cairo_surface_t* picture, const std::string& label, int width, int height, int lines) {
    cairo_rectangle(sheet, 0, 0, width, height + kLabelHeight * lines);
    cairo_clip(sheet);
    cairo_set_source_rgb(sheet, 0.1, 0.1, 0.2);
    // The words that fit each line; the last line takes the rest, and shows its end.
    std::vector<std::string> shown(1);
    for (size_t at = 0; at < label.size();) {
        // Searching from `at + 1` leaves the space at the front of the next word: "red fox" splits
        // into "red" and " fox". Joined words thus get their spaces back, and only a word that
        // opens a new line loses its own.
        const size_t end = std::min(label.find(' ', at + 1), label.size());
        const std::string word = label.substr(at, end - at);
        // A word wider than the cell stays on an empty line, as a new line would not help it.
        if (int(shown.size()) < lines && !shown.back().empty() && advanceOf(sheet, shown.back() + word) > width)
            shown.push_back(word.substr(word.find_first_not_of(' ')));
        else
            shown.back() += word;
        at = end;
    }
    for (size_t line = 0; line < shown.size(); ++line) {
        // A line that fits starts at 0. One of 130 in a cell of 100 starts at -30, so the clip
        // hides its beginning and not its end.
        cairo_move_to(sheet, std::min(0.0, width - advanceOf(sheet, shown[line])),
                      height + kLabelHeight * (line + 1) - 4);
        cairo_show_text(sheet, shown[line].c_str());
    }

    // This backdrop shows through the transparent parts of a picture.
    cairo_set_source_rgb(sheet, 0.8, 0.85, 0.9);
    cairo_rectangle(sheet, 0, 0, width, height);
    cairo_fill(sheet);
    const double ownWidth = cairo_image_surface_get_width(picture), ownHeight = cairo_image_surface_get_height(picture);
    // The 1.0 keeps small pictures from being enlarged. One of 400 x 200 in a cell of 200 x 200 is
    // halved and moved down by 50.
    const double scale = std::min({width / ownWidth, height / ownHeight, 1.0});
    // The shift is in the sheet's pixels and so comes before the scale. Rounding it keeps unscaled
    // pictures sharp.
    cairo_translate(sheet, std::round((width - ownWidth * scale) / 2), std::round((height - ownHeight * scale) / 2));
    cairo_scale(sheet, scale, scale);
    cairo_set_source_surface(sheet, picture, 0, 0);
    cairo_paint(sheet);
}

/// Sorts "p2" before "p10".
std::string sortKey(const std::string& name) {
    std::string key, digits;
    // The added space ends a number that stands last, which would otherwise never reach the key.
    // "p2" gives "p00000002 " and "p10" gives "p00000010 ".
    for (char c : name + ' ') {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            continue;
        }
        key += (digits.empty() ? "" : fmt::format("{:0>8}", digits)) + c;
        digits.clear();
    }
    return key;
}

} // namespace

std::string contactSheet(const std::vector<SheetCell>& cells, int labelLines) {
    if (cells.empty()) throw Error("there are no pictures to show");
    std::vector<Surface> pictures;
    std::vector<double> shapes;
    for (const SheetCell& cell : cells) {
        cairo_surface_t* picture = pictures.emplace_back(decode(cell)).get();
        shapes.push_back(double(cairo_image_surface_get_height(picture)) / cairo_image_surface_get_width(picture));
    }
    std::sort(shapes.begin(), shapes.end());
    // The middle proportion sets the cells, so a few odd pictures do not distort the others; the
    // clamp bounds it when most are extreme.
    const double shape = std::clamp(shapes[shapes.size() / 2], 0.5, 1.5);
    const int count = int(cells.size());
    // Taller cells call for more columns. Twenty square pictures give the root of 24, rounded up
    // to 5 columns, and cells 1800 / 5 - 6 = 354 wide.
    const int columns = std::max(2, int(std::ceil(std::sqrt(count * shape * 1.2))));
    const int width = kSheetWidth / columns - kGap, height = int(width * shape);
    const int rowHeight = height + kLabelHeight * labelLines + kGap;

    // The number of rows is rounded up: 7 pictures in 3 columns need (7 + 2) / 3 = 3.
    const Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, (count + columns - 1) / columns * rowHeight),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> sheet(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(sheet.get(), 1, 1, 1);
    cairo_paint(sheet.get());
    cairo_set_font_size(sheet.get(), 14);
    for (int i = 0; i < count; ++i) {
        // A clip can only shrink, so without the restore nothing would show in the cells after the
        // first.
        cairo_save(sheet.get());
        cairo_translate(sheet.get(), i % columns * (width + kGap) + kGap / 2, i / columns * rowHeight + kGap / 2);
        drawCell(sheet.get(), pictures[i].get(), cells[i].label, width, height, labelLines);
        cairo_restore(sheet.get());
    }

    std::string bytes;
    const auto append = [](void* closure, const unsigned char* data, unsigned length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(surface.get(), append, &bytes);
    return bytes;
}

void writeContactSheets(const fs::path& folder, const std::string& match, size_t perSheet, const fs::path& out) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path name = entry.path().lexically_relative(folder);
        // The match is sought in the path below `folder`, subfolders and extension included; an
        // empty one takes every PNG.
        if (name.extension() == ".png" && name.string().find(match) != std::string::npos) files[sortKey(name)] = name;
    }
    if (files.empty()) throw Error("there are no such pictures in " + folder.string());

    int number = 0;
    for (auto file = files.begin(); file != files.end();) {
        std::vector<SheetCell> cells;
        // "ui/star.picture.png" is labelled "ui/star". With a `perSheet` of 0 no cell is added,
        // and contactSheet throws.
        for (; file != files.end() && cells.size() < perSheet; ++file)
            cells.push_back({replaceAll(fs::path(file->second).replace_extension(), ".picture", ""),
                             readFile(folder / file->second)});
        fs::path target = out;
        // The first sheet keeps the given name; after "all.png" comes "all-2.png".
        if (++number > 1) target.replace_filename(fmt::format("{}-{}.png", out.stem().string(), number));
        writeFile(target, contactSheet(cells));
        fmt::print("{}: {} pictures\n", target.string(), cells.size());
    }
}

} // namespace blorvy::bake
