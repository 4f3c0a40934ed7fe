/*
 * Builds the JSON that lesson pages are shown from, and bakes the clips and pictures it names as
 * it goes. A Term passes through word or blendedWord, which call clip and leave paths in the item
 * in place of sounds. The find methods collect such items with the right one first and hand them
 * to question, which settles its final place. mClips and mPictures remember what was asked for
 * before, so one PageData should serve a whole run. The caller sets where first, since new clips
 * and pictures are reported against its value at that moment.
 */
#include "bake/teaching/page_data.h"

#include "bake/text.h"

#include <algorithm>

namespace blorvy::bake::teaching {
namespace {

constexpr Size kPicture{200, 200};
constexpr size_t kChoices = 3, kMostPieces = 5;

Json without(Json item, const char* member) {
    item.erase(member);
    return item;
}

/// The first choice is the answer. Its place follows from the question, so that every bake gives the same.
Json question(const char* ask, Json cue, std::vector<Json> choices) {
    // The digest is taken before the swap, over the choices in their given order. If its first
    // four digits are 0005, then 5 % 3 = 2, so the answer trades places with the third choice. An
    // empty list would divide by zero.
    const size_t answer = std::stoul(digest(ask + Json(choices).dump()).substr(0, 4), nullptr, 16) % choices.size();
    std::swap(choices[0], choices[answer]);
    return {{"ask", ask}, {"cue", std::move(cue)}, {"choices", choices}, {"answer", answer}};
}

} // namespace

std::vector<Term> threeFrom(const std::vector<Term>& terms, size_t first) {
    std::vector<Term> three;
    // Counting i up to the size stops after one round, so fewer than three distinct texts give a
    // shorter list and an empty list is never divided by. With five terms and first = 4 the order
    // is 4, 0, 1.
    for (size_t i = 0; i < terms.size() && three.size() < kChoices; ++i) {
        const Term& term = terms[(first + i) % terms.size()];
        if (!std::ranges::count(three, term.text, &Term::text)) three.push_back(term);
    }
    return three;
}

PageData::PageData(Bake& bake) : topics(bake.shared<Topics>()), mBake(bake), mCourse(bake.shared<Course>()) {}

std::string PageData::clip(const std::string& speech) {
    std::string& path = mClips[speech];
    if (path.empty()) {
        std::string name = shownText(speech);
        std::erase_if(name, [](unsigned char character) { return !std::isalpha(character); });
        // Speeches that are shown alike but spoken differently share the letters, and the digest
        // of the full speech keeps their files apart.
        path = "SoundFix/words/" + lower(name) + "_" + digest(speech).substr(0, 6);
        addSpeech(mBake, {path}, {.text = speech}, where);
    }
    return path;
}

std::string PageData::clip(const Sentence& sentence) {
    std::string& path = mClips[sentence.english];
    if (path.empty()) {
        const std::string name = digest(sentence.english).substr(0, 8);
        path = "SoundFix/lines/" + name;
        // A line, so that it has its captions in English and in Korean.
        addLine(mBake, {{path}, {.text = sentence.english}, "", sentence.korean}, where);
        addSpeech(mBake, {"SoundFixEs/lines/" + name}, {.text = sentence.spanish, .language = Language::Spanish},
                  where);
    }
    return path;
}

Json PageData::word(const Term& term) {
    Json item = {{"text", term.text}, {"lit", term.lit}, {"clip", clip(term.speech)}};
    const std::string name = lower(term.text);
    // An empty path is stored for a word without a picture, so contains, not emptiness, tells
    // whether it was looked up.
    if (!mPictures.contains(name)) {
        const std::string line = topics.pictureLine(name);
        const std::string file = "workbook/pictures/" + replaceAll(replaceAll(name, " ", "_"), ".", "");
        mPictures[name] = line.empty() ? "" : file + ".png";
        if (!line.empty())
            addPicture(mBake, {"htmlassets/" + replaceAll(file, "'", "@")}, kPicture,
                       compose(mBake, line, kPicture).elements, where);
    }
    // A syllable is not the word that it happens to spell.
    const bool isFragment = term.isPart && !name.ends_with('.') && name.size() < 5;
    // The cache is keyed by the text alone, so the fragment test is made for each term here and
    // not stored with the path.
    if (!isFragment && !mPictures[name].empty()) item["picture"] = mPictures[name];
    return item;
}

Json PageData::blendedWord(const Term& term) {
    Json item = word(term);
    const Split& split = mCourse.phonics.sounds(lower(term.text));
    if (split.pieces.size() > kMostPieces || std::ranges::count(split.irregular, true)) return item;
    for (size_t index = 0; index < split.pieces.size(); ++index) {
        const Piece* piece = mCourse.phonics.find(split.pieces[index]);
        // One unknown piece makes the whole word unfit for blending, so a fresh item is returned
        // without the pieces gathered so far.
        if (!piece) return word(term);
        std::string lit;
        // Each character of links is the digit of the piece that its letter belongs to. Links of
        // "0012" give "1100", "0010" and "0001". The limit of five pieces keeps every index a
        // single digit.
        for (const char link : split.links) lit += link == char('0' + index) ? '1' : '0';
        item["pieces"].push_back({{"lit", lit}, {"clip", clip(piece->speech())}});
    }
    return item;
}

Json PageData::printed(const std::string& text, const std::string& speech) {
    return {{"text", text}, {"clip", clip(speech)}};
}

Json PageData::findLetter(const std::string& letter) {
    const char first = std::isupper(letter[0]) ? 'A' : 'a';
    std::vector<Json> choices;
    // The distances differ by 7, 10 and 17, none a multiple of 26, so the three letters are
    // distinct. For x they give x, e and o.
    for (const int distance : {0, 7, 17}) {
        const std::string one(1, char(first + (letter[0] - first + distance) % 26));
        choices.push_back(printed(one, spelledOut(one)));
    }
    return question("find_letter", {{"name", letter}, {"clip", choices[0]["clip"]}}, choices);
}

Json PageData::findSound(const Topic& topic) {
    using Rivals = std::vector<std::pair<std::string, std::string>>;
    static const Rivals letters = {{"m", "/m/"}, {"t", "/t/"}, {"f", "/f/"}, {"r", "/r/"}, {"l", "/l/"}};
    static const Rivals teams = {{"sh", "/sh/"}, {"ar", "{aa1 r}"}, {"th", "/th/"}, {"ee", "/iy/"}, {"ck", "/k/"}};
    const Rivals& rivals = topic.pattern.size() == 1 ? letters : teams;
    std::vector<Json> choices = {printed(topic.pattern, topic.sound)};
    // The letter's code picks where to start: m is 109, and 109 % 5 = 4 gives l, then m itself is
    // skipped, then t follows. Text and sound each rule out at most one of the five rivals, so two
    // are always found.
    for (size_t i = topic.pattern[0]; choices.size() < kChoices; ++i) {
        const auto& [text, sound] = rivals[i % rivals.size()];
        if (text != topic.pattern && sound != topic.sound) choices.push_back(printed(text, sound));
    }
    return question("find_sound", {{"name", topic.pattern}, {"clip", choices[0]["clip"]}}, choices);
}

Json PageData::findByLetter(const Topic& letter, size_t card) {
    const Term& answer = letter.cards[card % letter.cards.size()].word;
    const bool leads = answer.lit.starts_with('1');
    std::vector<Json> choices = {word(answer)};
    // Steps of 7 reach all 26 letters before one repeats, as 7 and 26 share no factor. For b and
    // card 0 the search begins at index 1 + 5 = 6, which is g, and goes on to n.
    for (size_t i = std::tolower(letter.pattern[0]) - 'a' + 5 + card; choices.size() < kChoices; i += 7) {
        const Topic& other = topics.letters[i % topics.letters.size()];
        const Term& rival = other.cards[card % other.cards.size()].word;
        const auto bothAmong = [&](std::string_view kin) {
            return kin.find(other.pattern) != kin.npos && kin.find(lower(letter.pattern)) != kin.npos;
        };
        // The letter itself is ruled out here too, by its own sound. The lowered pattern lets a
        // capital be compared with the small letters of the list.
        const bool isAlike = other.sound == letter.sound || bothAmong("ckq") || bothAmong("aeiou");
        if (!isAlike && rival.lit.starts_with('1') && (leads || !rival.text.ends_with('x')))
            choices.push_back(word(rival));
    }
    Json asked = question(leads ? "begins_with" : "ends_with", printed(letter.pattern, letter.sound), choices);
    asked["namesChoices"] = true;
    return asked;
}

Json PageData::findWord(const std::vector<Term>& words) {
    std::vector<Json> choices;
    for (const Term& term : words) choices.push_back(without(word(term), "picture"));
    // The choices lose their pictures and the cue loses its text, so that neither gives the answer
    // away. The list must not be empty.
    Json cue = without(word(words[0]), "text");
    cue["name"] = words[0].text;
    return question("find_word", cue, choices);
}

Json PageData::findPicture(const std::vector<Term>& words) {
    std::vector<Json> choices;
    for (const Term& term : words) choices.push_back(word(term));
    Json cue = without(choices[0], "picture");
    cue["isRead"] = true;
    return question("find_picture", cue, choices);
}

Json PageData::findPartner(const Topic& topic, size_t card) {
    std::vector<Term> partners;
    for (const Card& pair : topic.cards) partners.push_back(pair.word);
    std::vector<Json> choices;
    // The partner of the asked card comes first, as question expects. Unlike in findByLetter, the
    // card number is not wrapped, so it must be below the number of cards.
    for (const Term& term : threeFrom(partners, card)) choices.push_back(without(word(term), "picture"));
    Json asked = question("find_partner", without(word(topic.cards[card].parts[0]), "picture"), choices);
    asked["link"] = clip(topic.link);
    return asked;
}

void PageData::write(const std::string& name, const Json& data) {
    mBake.write(Kind::Verbatim, "htmlassets/" + name + ".json", data.dump(), where);
}

} // namespace blorvy::bake::teaching
