// Where in the course each piece is taught.
#include "bake/course/stages.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::course {
namespace {

/// A row of content/teaching/topics.tsv: what a teaching page shows.
struct Shown {
    Where where;
    std::string pattern;
    Phones sound; ///< empty for an ending or a rule, such as the plural s
};

/// "ML11/Teaching_S" is the page "ml11/s", "25-27RV/Interactive_RVU1" is "25-27rv/rvu1" and "ML12/Teaching" is "ml12".
std::string pageOf(const std::string& entry) {
    const size_t slash = entry.find('/');
    const std::string folder = lower(entry.substr(0, slash));
    const std::string rest = slash == std::string::npos ? "" : entry.substr(slash + 1);
    const size_t item = rest.find('_');
    return item == std::string::npos ? folder : folder + "/" + lower(rest.substr(item + 1));
}

/// "/ae/" or "{y uw1}".
Phones soundOf(const std::string& written) {
    if (written.size() < 2) return {};
    return withoutStress(splitWords(written.substr(1, written.size() - 2)));
}

bool sameSound(const Phones& one, const Phones& other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(), [](const auto& a, const auto& b) {
        return a == b || std::set{a, b} == std::set<std::string>{"ah", "ax"};
    });
}

bool isAffix(const Piece& piece) {
    static const std::set<std::string> families = {"suffix", "prefix", "apostrophe", "second", "ending"};
    return families.contains(piece.family);
}

/// A page shows a piece when it shows its spelling with its sound. A page of an ending names no sound.
bool shows(const Shown& page, const Piece& piece) {
    if (piece.spelling != page.pattern) return false;
    return page.sound.empty() ? isAffix(piece) : sameSound(piece.readings.front(), page.sound);
}

bool isDoubledLetter(const Piece& piece) {
    return piece.spelling.size() == 2 && piece.spelling[0] == piece.spelling[1] && piece.readings.size() == 1;
}

} // namespace

void settleLessons(Bake& bake, Course& course) {
    std::map<std::string, std::vector<Shown>> pages;
    for (const Line& line : bake.lines("teaching/topics.tsv")) {
        const Words field = line.fields(4);
        if (field[2].empty()) continue;
        for (const std::string& key : splitWords(field[0]))
            pages[key].push_back({line.where, lower(field[2]), soundOf(field[3])});
    }

    std::map<std::string, int> taught; ///< the first lesson that teaches each piece
    std::set<std::string> onAPage;     ///< pieces that some page shows, whether or not a lesson lists it
    const auto teach = [&](const Piece& piece, int lesson) {
        auto [place, isNew] = taught.emplace(piece.name, lesson);
        if (!isNew) place->second = std::min(place->second, lesson);
    };
    for (const auto& [key, shown] : pages)
        for (const Shown& page : shown)
            for (const Piece& piece : course.phonics.pieces())
                if (shows(page, piece)) onAPage.insert(piece.name);
    for (const Lesson& lesson : course.lessons) {
        if (!lesson.hasStory()) continue;
        for (const std::string& name : lesson.teaches) {
            const Piece* named = course.phonics.find(name);
            if (!named) {
                bake.error(lesson.whereIs("teaches"), "sounds.tsv has no piece \"" + name + "\"");
                continue;
            }
            // Teaching the letter s teaches the s of plurals too.
            for (const Piece& piece : course.phonics.pieces())
                if (piece.spelling == named->spelling && piece.readings.front() == named->readings.front())
                    teach(piece, lesson.number);
        }
        for (const std::string& entry : lesson.teaching) {
            const auto found = pages.find(pageOf(entry));
            if (found == pages.end()) continue;
            for (const Shown& page : found->second)
                for (const Piece& piece : course.phonics.pieces())
                    if (shows(page, piece)) teach(piece, lesson.number);
        }
    }

    for (const Piece& piece : std::vector(course.phonics.pieces())) {
        int lesson = kNeverTaught;
        if (const auto found = taught.find(piece.name); found != taught.end()) lesson = found->second;
        const Piece* letter = course.phonics.find(piece.spelling.substr(0, 1));
        if (lesson == kNeverTaught && !onAPage.contains(piece.name)) {
            // What no page shows is read along with what is taught: a doubled letter with its letter, the e of
            // "twelve" with nothing.
            if (!isDoubledLetter(piece) || !letter) continue;
            lesson = taught.contains(letter->name) ? taught.at(letter->name) : kNeverTaught;
            if (piece.stated >= lesson) lesson = piece.stated;
        }
        if (piece.stated < lesson)
            bake.error(piece.where, lesson == kNeverTaught
                                        ? fmt::format("\"{}\" is read from lesson {}, but no lesson teaches it",
                                                      piece.name, piece.stated)
                                        : fmt::format("\"{}\" is read from lesson {}, but lesson {} teaches it",
                                                      piece.name, piece.stated, lesson));
        course.phonics.settle(piece.name, lesson);
    }
}

} // namespace blorvy::bake::course
