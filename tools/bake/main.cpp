/*
 * The command line of the baker: it reads the options, then either bakes or draws and lists things
 * for someone working on the content. Listing steps and drawing contact sheets of a folder need no
 * content folder and come first; the other commands share one `Bake`. Without a subcommand the
 * bake itself runs. Errors gathered on the way and exceptions that reach `main` both end in exit
 * code 1.
 */
#include "bake/composer/library.h"
#include "bake/course/course.h"
#include "bake/pictures/raster.h"
#include "bake/pictures/sheet.h"
#include "bake/pictures/svg.h"
#include "bake/text.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <thread>

using namespace blorvy::bake;
namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as not set. With HOME=/h alone the result is
// /h/.cache/blorvy; with neither variable the cache goes below the system's temporary folder.
fs::path usualCache() {
    const char *cache = std::getenv("XDG_CACHE_HOME"), *home = std::getenv("HOME");
    if (cache && *cache) return fs::path(cache) / "blorvy";
    return (home && *home ? fs::path(home) / ".cache" : fs::temp_directory_path()) / "blorvy";
}

void drawLines(Bake& bake, const std::vector<std::string>& lines, const fs::path& out) {
    constexpr Size kSize{400, 300};
    // All are composed first, because composing forks and drawing may start threads.
    std::vector<SheetCell> cells;
    // `png` holds the SVG text at first and is replaced by the real PNG in the loop below. A line
    // that cannot be composed adds no cell, so the others still get their sheet.
    for (const std::string& line : lines)
        bake.attempt({line}, [&] { cells.push_back({line, svgDocument(kSize, compose(bake, line, kSize).elements)}); });
    for (SheetCell& cell : cells) cell.png = encodePng(renderSvg(cell.png, 800, 600));
    writeFile(out, contactSheet(cells));
}

/// A sheet for each book, every page beside its line, in the folder `out`.
void drawBooks(Bake& bake, const std::vector<int>& numbers, const fs::path& out) {
    // Pages are composed at this size and drawn at twice it, 960 by 720, so the proportions must
    // stay the same in both places.
    constexpr Size kPage{480, 360};
    const Course& course = bake.shared<Course>();
    fs::create_directories(out);
    for (const Lesson& lesson : course.lessons) {
        // An empty list of numbers means every book.
        if (!lesson.hasStory() || (!numbers.empty() && !std::ranges::count(numbers, lesson.number))) continue;
        std::vector<SheetCell> cells;
        for (size_t i = 0; i < lesson.pages.size(); ++i)
            bake.attempt(lesson.pages[i].where, [&] {
                const Page& page = lesson.pages[i];
                // The label takes the page's place in the book, not in the sheet, so it stays
                // right when an earlier page has failed.
                cells.push_back({fmt::format("p{} {}", i + 1, page.text),
                                 svgDocument(kPage, compose(bake, page.picture, kPage, course.cast).elements)});
            });
        for (SheetCell& cell : cells) cell.png = encodePng(renderSvg(cell.png, 960, 720));
        if (cells.empty()) continue;
        // Two digits keep the files in order of lesson: lesson 7 gives "07-", which sorts before
        // "10-".
        const fs::path target = out / fmt::format("{:02}-{}.png", lesson.number, lesson.book);
        writeFile(target, contactSheet(cells, 4));
        fmt::print("{}: {} pages\n", target.string(), cells.size());
    }
}

} // namespace

// The `try` spans the whole function, so failures while the default paths are worked out are
// reported like later ones.
int main(int argc, char** argv) try {
    // The defaults hang on where the program lies, not on the current folder: for /w/build/bake
    // the source is /w/content and the output /w/build/content.
    const fs::path home = fs::read_symlink("/proc/self/exe").parent_path();
    std::string source = home.parent_path() / "content", output = home / "content", cache = usualCache();
    std::vector<std::string> only, stepNames;
    int workers = int(std::thread::hardware_concurrency());
    // Gathered before the options are declared, because `--only` checks its values against these
    // names.
    for (const Step* step : Step::all()) stepNames.push_back(step->name);

    CLI::App app("Turns the sources in content/ into the files that the game reads (see docs/content.md).");
    app.add_option("--source", source, "The content folder")->capture_default_str();
    app.add_option("--output", output, "Where the baked files go")->capture_default_str();
    app.add_option("--cache", cache, "The cache, which checkouts may share")->capture_default_str();
    app.add_option("--only", only, "Make only this step's files")->check(CLI::IsMember(stepNames));
    app.add_option("-j,--jobs", workers, "Worker processes")->check(CLI::Range(1, 256));

    // The subcommands share these variables: `out` serves three of them and `match` two. The
    // parser writes into them by reference, so they must be declared before the options and live
    // until the parse is done.
    std::string folder, out, match;
    std::vector<std::string> lines;
    size_t perSheet = 120;
    CLI::App* steps = app.add_subcommand("steps", "List the steps");
    CLI::App* sheet = app.add_subcommand("sheet", "Draw contact sheets of the pictures below a folder");
    sheet->add_option("DIR", folder)->required()->check(CLI::ExistingDirectory);
    sheet->add_option("OUT", out, "The PNG to write")->required();
    sheet->add_option("--match", match, "Only paths that contain this");
    sheet->add_option("--per-sheet", perSheet)->capture_default_str()->check(CLI::Range(1, 1000));
    CLI::App* draw = app.add_subcommand("draw", "Draw lines of the composer's language on one sheet");
    draw->add_option("OUT", out, "The PNG to write")->required();
    draw->add_option("LINE", lines)->required();
    std::vector<int> numbers;
    CLI::App* books = app.add_subcommand("books", "Draw a sheet for each book, every page beside its line");
    books->add_option("DIR", out, "The folder to write them to")->required();
    books->add_option("LESSON", numbers, "Only these books, by their lesson")->check(CLI::Range(1, 69));
    CLI::App* things = app.add_subcommand("things", "List the names that the composer knows");
    things->add_option("TEXT", match, "Only names that contain this");
    // This macro returns from `main` by itself after `--help` or a wrong argument, so the code
    // below can count on checked values.
    CLI11_PARSE(app, argc, argv);

    if (*steps) {
        fmt::print("{}\n", join(stepNames, "\n"));
        return 0;
    }
    if (*sheet) {
        writeContactSheets(folder, match, perSheet, out);
        return 0;
    }
    if (!fs::is_directory(source)) throw Error("there is no content folder at " + source);
    Bake bake({source, output, cache, only, workers});
    if (*draw) {
        drawLines(bake, lines, out);
    } else if (*books) {
        drawBooks(bake, numbers, out);
    } else if (*things) {
        // An empty `match` is found in every name, so without TEXT the whole list is printed.
        for (const std::string& name : bake.shared<Library>().names())
            if (name.find(match) != std::string::npos) fmt::print("{}\n", name);
    } else {
        bake.run();
    }
    // Sheets or files may have been written even when this is 1.
    return bake.errors().empty() ? 0 : 1;
} catch (const std::exception& failure) {
    fmt::print(stderr, "blorvy-bake: {}\n", failure.what());
    return 1;
}
