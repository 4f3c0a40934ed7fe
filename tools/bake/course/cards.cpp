// The word cards: a word's picture and its translations show one meaning, the one that the stories showing the card
// use, and no two words that mean different things look the same.

#include "bake/course/stages.h"
#include "bake/pictures/raster.h"
#include "bake/pictures/svg.h"
#include "bake/text.h"

#include <fmt/format.h>

namespace blorvy::bake::course {
namespace {

constexpr Size kWordPicture = {192, 192}; ///< as the word pictures are drawn

/// Forms that no ending explains, each with the word that it is a form of.
constexpr std::pair<std::string_view, std::string_view> kIrregularForms[] = {
    {"ran", "run"},   {"sat", "sit"}, {"swam", "swim"},  {"ate", "eat"},     {"hid", "hide"},  {"sang", "sing"},
    {"fell", "fall"}, {"dug", "dig"}, {"mice", "mouse"}, {"teeth", "tooth"}, {"feet", "foot"}, {"geese", "goose"}};
constexpr std::string_view kEndings[] = {"'s", "'", "s", "es", "ed", "d", "ing", "er", "est", "y"};

/// The words that this one may be a form of, itself among them: "running" gives "runn", "run" and "runne". A stem is
/// three letters at least, so that "bed" is not taken for a form of "be".
std::set<std::string> rootsOf(const std::string& word) {
    std::set<std::string> roots = {word};
    for (const auto& [form, root] : kIrregularForms)
        if (word == form) roots.insert(std::string(root));
    for (std::string_view ending : kEndings) {
        const size_t shortestStem = ending.starts_with('\'') ? 1 : 3;
        if (word.size() < ending.size() + shortestStem || !word.ends_with(ending)) continue;
        const std::string stem = word.substr(0, word.size() - ending.size());
        roots.insert(stem);
        roots.insert(stem + "e");
        if (stem.size() > 2 && stem.back() == stem[stem.size() - 2]) roots.insert(stem.substr(0, stem.size() - 1));
        if (stem.back() == 'i') roots.insert(stem.substr(0, stem.size() - 1) + "y");
    }
    return roots;
}

} // namespace

bool areForms(const std::string& one, const std::string& other) {
    const std::set<std::string> roots = rootsOf(lower(one));
    for (const std::string& root : rootsOf(lower(other)))
        if (roots.contains(root)) return true;
    return false;
}

namespace {

/// A word's picture may be another's when one is a form of the other ("swim", "swimming") or when one is a character
/// and the other its kind ("Bob", "frog"). Two meanings need two pictures.
bool mayShareAPicture(const Course& course, const std::string& one, const std::string& other) {
    return areForms(one, other) || course.isName(one) != course.isName(other);
}

struct Card {
    std::string word;
    Where where;
    std::string drawing;
};

constexpr int kThumbnail = 32; ///< the side of the small copies that cards are compared by, in pixels
/// How close two small copies are when one drawing is the other with a line or two changed: the mean difference of a
/// colour channel where either has ink, out of 255. A plain face and a smiling one, or a dog and the same dog drawn
/// smaller for a pup, are closer than this; a frowning face and a smiling one are 6 apart, and two boys who differ in
/// the colour of their hair 7 or more.
constexpr double kAlike = 5;

/// Small copies of the drawings over white, three bytes to a pixel, drawn in a worker and remembered.
std::vector<std::string> thumbnailsOf(Bake& bake, const std::vector<Card>& cards) {
    std::string recipe = fmt::format("card thumbnails {}", kThumbnail);
    std::vector<std::string> documents;
    for (const Card& card : cards) {
        documents.push_back(svgDocument(kWordPicture, card.drawing));
        recipe += " " + digest(documents.back());
    }
    constexpr size_t kBytes = size_t(kThumbnail) * kThumbnail * 3;
    const std::string all = bake.remember(recipe, [&] {
        std::string bytes;
        for (const std::string& document : documents) {
            const Raster raster = renderSvg(document, kThumbnail, kThumbnail);
            for (size_t at = 0; at < raster.pixels.size(); at += 4) {
                const int alpha = raster.pixels[at + 3];
                for (int channel = 0; channel < 3; ++channel)
                    bytes += char((raster.pixels[at + channel] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        }
        return bytes;
    });
    if (all.size() != kBytes * cards.size()) throw Error("the small copies of the cards came out wrong");
    std::vector<std::string> thumbnails;
    for (size_t at = 0; at < all.size(); at += kBytes) thumbnails.push_back(all.substr(at, kBytes));
    return thumbnails;
}

/// How far apart two small copies are where either has ink: the mean difference of a colour channel, out of 255, so
/// that the white round a small thing does not make it look like another small thing.
double difference(const std::string& one, const std::string& other) {
    constexpr int kInk = 231;
    double sum = 0;
    size_t inked = 0;
    for (size_t at = 0; at < one.size(); at += 3) {
        const auto channel = [](const std::string& pixels, size_t at) { return int(uint8_t(pixels[at])); };
        const bool ink = std::min({channel(one, at), channel(one, at + 1), channel(one, at + 2)}) < kInk ||
                         std::min({channel(other, at), channel(other, at + 1), channel(other, at + 2)}) < kInk;
        if (!ink) continue;
        ++inked;
        for (size_t c = at; c < at + 3; ++c) sum += std::abs(channel(one, c) - channel(other, c));
    }
    return inked ? sum / double(inked * 3) : 0;
}

void checkSharedPictures(Bake& bake, const Course& course) {
    std::vector<Card> cards;
    const auto draw = [&](const std::string& word, const std::string& line, const Where& where, const Cast& cast) {
        try {
            cards.push_back({word, where, compose(bake, line, kWordPicture, cast).elements});
        } catch (const Error&) {
            // The step that draws the picture reports a line that cannot be drawn.
        }
    };
    for (const std::string& source : bake.sources("pictures/words", ".tsv"))
        for (const Line& line : bake.lines(source)) {
            const auto field = line.fields(2);
            draw(lower(field[0]), field[1].empty() ? field[0] : field[1], line.where, {});
        }
    // A character has a picture of its own, unless its name is also a word ("Bud" and "bud"), which keeps the path.
    for (const auto& [word, where] : course.wordSources)
        if (course.isName(word) && !course.wordSources.contains(lower(word)) && !hasWordPicture(bake, lower(word)))
            draw(word, word.substr(0, word.find('\'')), where, course.cast);

    const std::vector<std::string> thumbnails = thumbnailsOf(bake, cards);
    for (size_t card = 0; card < cards.size(); ++card)
        for (size_t earlier = 0; earlier < card; ++earlier) {
            if (mayShareAPicture(course, cards[earlier].word, cards[card].word)) continue;
            if (cards[earlier].drawing != cards[card].drawing &&
                difference(thumbnails[earlier], thumbnails[card]) >= kAlike)
                continue;
            bake.error(cards[card].where, fmt::format("\"{}\" and \"{}\" mean different things but look the same: "
                                                      "give each its own picture, or print one",
                                                      cards[earlier].word, cards[card].word));
            break;
        }
}

void checkMeanings(Bake& bake, const Course& course) {
    for (const auto& [word, meanings] : course.meanings) {
        const Where& where = meanings.front().where;
        const Meaning* drawn = nullptr;
        const Meaning* translated = nullptr;
        for (const Meaning& meaning : meanings) {
            if (course.pictures.contains(word) && holds(meaning.pictures, course.pictures.at(word))) drawn = &meaning;
            if (course.translations.contains(word) && meaning.translation == course.translations.at(word))
                translated = &meaning;
            for (int number : meaning.lessons)
                if (number < 0 || number >= int(course.lessons.size()) ||
                    !holds(course.storyWords(course.lessons[number]), word))
                    bake.error(meaning.where, fmt::format("the story of lesson {} does not use \"{}\"", number, word));
        }
        if (course.pictures.contains(word) && !drawn)
            bake.error(where, fmt::format("the picture of \"{}\", \"{}\", shows none of its meanings", word,
                                          course.pictures.at(word)));
        if (course.translations.contains(word) && !translated) {
            const Translation& translation = course.translations.at(word);
            bake.error(where, fmt::format("\"{}\" is translated \"{}\", \"{}\", which is none of its meanings", word,
                                          translation.spanish, translation.korean));
        }
        if (drawn && translated && drawn != translated)
            bake.error(where,
                       fmt::format("\"{}\" is drawn meaning \"{}\" but translated meaning \"{}\": \"{}\", \"{}\"", word,
                                   drawn->name, translated->name, translated->translation.spanish,
                                   translated->translation.korean));
    }

    for (const Lesson& lesson : course.lessons)
        for (const auto& [key, words] : {std::pair{"vocabulary", &lesson.vocabulary}, std::pair{"read", &lesson.read},
                                         std::pair{"sight", &lesson.sight}})
            for (const std::string& word : *words)
                if (!course.cardFitsStory(word, lesson)) {
                    const Meaning* shown = course.cardMeaning(word);
                    const std::string card =
                        shown ? fmt::format("means \"{}\", which is not what the story means", shown->name)
                              : "shows none of its meanings";
                    bake.error(lesson.whereIs(key),
                               fmt::format("the card of \"{}\" {}: take it from \"{}\", or list the lesson under the "
                                           "story's meaning in course/homographs.tsv",
                                           word, card, key));
                }
}

} // namespace

void checkCards(Bake& bake, const Course& course) {
    checkMeanings(bake, course);
    checkSharedPictures(bake, course);
}

} // namespace blorvy::bake::course
