#include "bake/course/stages.h"

namespace blorvy::bake::course {
namespace {

constexpr size_t kBuiltPerHalf = 3;
constexpr size_t kReadPerHalf = 4; ///< one round takes four words when exactly four remain
constexpr size_t kVocabularyPerHalf = 3;
constexpr size_t kReviewedWords = 6;
constexpr size_t kLongestBuiltWord = 5;
constexpr size_t kRivals = 3;

class WordChooser {
public:
    WordChooser(const Course& course, Lesson& lesson) : mCourse(course), mLesson(lesson) {}

    void choose() {
        if (mLesson.isReinforcement()) {
            if (!given("read")) chooseReview();
        } else {
            for (int half : {1, 2}) chooseFor(mCourse.storyWords(mLesson, half));
        }
        for (Page& page : mLesson.pages)
            if (page.targets.empty() && !page.words.empty()) chooseTarget(page);
    }

private:
    bool given(const std::string& key) const { return mLesson.keys.contains(key); }
    bool isPictured(const std::string& word) const { return mCourse.pictures.contains(word); }
    bool isDecodable(const std::string& word) const { return mCourse.isDecodable(word, mLesson.number); }
    bool isNew(const std::string& word) const {
        return holds(mLesson.build, word) || (isDecodable(word) && mCourse.phonics.firstLesson(word) == mLesson.number);
    }

    /// How well a word practises the lesson: its new sound counts most, then a picture, then being short and plain.
    int merit(const std::string& word) const {
        const bool isInflected = word.size() > 3 && word.ends_with('s') && !word.ends_with("ss");
        return 40 * isNew(word) + 25 * isPictured(word) - 12 * isInflected - 30 * mCourse.isName(word) -
               int(word.size());
    }

    /// Of two words of a story that have one picture, such as "pup" and "dog", only the first can be asked for by it.
    bool hasOwnPicture(const std::string& word) const {
        const Words story = mCourse.storyWords(mLesson);
        const std::string& picture = mCourse.pictures.at(word);
        return word == *std::find_if(story.begin(), story.end(), [&](const std::string& other) {
                   return isPictured(other) && mCourse.pictures.at(other) == picture;
               });
    }

    /// The best words that pass the test, in the order of the story.
    Words best(const Words& words, size_t count, const std::function<bool(const std::string&)>& test) const {
        Words ranked, result;
        std::copy_if(words.begin(), words.end(), std::back_inserter(ranked), test);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](auto& one, auto& other) { return merit(one) > merit(other); });
        ranked.resize(std::min(ranked.size(), count));
        std::copy_if(words.begin(), words.end(), std::back_inserter(result),
                     [&](auto& word) { return holds(ranked, word); });
        return result;
    }

    void chooseFor(const Words& half) {
        const auto append = [](Words& list, const Words& more) { list.insert(list.end(), more.begin(), more.end()); };
        const auto isPlain = [&](const std::string& word) {
            return word.size() > 1 && isDecodable(word) && !mCourse.isName(word) && !mCourse.isSightWord(word);
        };
        // The games of reading and vocabulary show a word's card, so a word whose card shows another meaning than the
        // story's, such as "top" in "on top", is left out of them.
        const auto isShown = [&](const std::string& word) {
            return isPlain(word) && mCourse.cardFitsStory(word, mLesson);
        };
        if (!given("build"))
            append(mLesson.build, best(half, kBuiltPerHalf, [&](const std::string& word) {
                       if (!isPlain(word)) return false;
                       const Split& split = mCourse.phonics.sounds(word);
                       return split.pieces.size() <= kLongestBuiltWord &&
                              !std::count(split.irregular.begin(), split.irregular.end(), true);
                   }));
        if (!given("read")) {
            const Words sight =
                best(half, half.size(), [&](const std::string& word) { return holds(mLesson.sight, word); });
            append(mLesson.read,
                   best(half, sight.size() + 2 <= kReadPerHalf ? kReadPerHalf - sight.size() : 3, isShown));
            append(mLesson.read, sight);
        }
        if (!given("vocabulary"))
            append(mLesson.vocabulary, best(half, kVocabularyPerHalf, [&](const std::string& word) {
                       return isPictured(word) && hasOwnPicture(word) && mCourse.cardFitsStory(word, mLesson);
                   }));
    }

    /// A reinforcement lesson drills high-frequency words: its own sight words, then those that were met last.
    void chooseReview() {
        Words words = mCourse.storyWords(mLesson);
        std::erase_if(words, [&](const std::string& word) {
            return !holds(mCourse.highFrequency, word) || learnedIn(word) > mLesson.number ||
                   !mCourse.cardFitsStory(word, mLesson);
        });
        const auto recency = [&](const std::string& word) { return 2 * learnedIn(word) + holds(mLesson.sight, word); };
        std::stable_sort(words.begin(), words.end(),
                         [&](auto& one, auto& other) { return recency(one) > recency(other); });
        words.resize(std::min(words.size(), kReviewedWords));
        mLesson.read = words;
    }

    int learnedIn(const std::string& word) const {
        for (const Lesson& lesson : mCourse.lessons)
            if (holds(lesson.sight, word)) return lesson.number;
        return mCourse.phonics.firstLesson(word);
    }

    /// The page's best word that no earlier page has asked for.
    void chooseTarget(Page& page) {
        const auto score = [&](const std::string& printed) {
            const std::string word = mCourse.key(printed);
            return merit(word) + 30 * holds(mLesson.read, word) + 20 * isDecodable(word) + 2 * int(word.size()) -
                   100 * holds(mAsked, word);
        };
        const auto target = std::max_element(page.words.begin(), page.words.end(),
                                             [&](auto& one, auto& other) { return score(one) < score(other); });
        page.targets = {mCourse.key(*target)};
        mAsked.push_back(page.targets.front());
    }

    const Course& mCourse;
    Lesson& mLesson;
    Words mAsked;
};

} // namespace

void completeLesson(const Course& course, Lesson& lesson) {
    if (lesson.hasStory()) WordChooser(course, lesson).choose();
}

void chooseWrongPieces(const Course& course, Lesson& lesson) {
    if (!lesson.hasStory()) {
        lesson.wrong = lesson.teaches;
        return;
    }
    const Phonics& phonics = course.phonics;
    Words targets = lesson.teaches;
    for (const std::string& word : lesson.build)
        for (const std::string& piece : course.splitOf(word).pieces) addOnce(targets, piece);

    // Next to a new sound, a piece that looks or sounds the same would be a right answer that counts as wrong.
    std::vector<const Piece*> pool;
    for (const Piece& piece : phonics.pieces()) {
        const bool confuses = std::any_of(lesson.teaches.begin(), lesson.teaches.end(), [&](const std::string& name) {
            return phonics.find(name) && Phonics::areAlike(piece, *phonics.find(name));
        });
        if (piece.family != "variant" && (!confuses || holds(lesson.teaches, piece.name))) pool.push_back(&piece);
    }
    std::stable_sort(pool.begin(), pool.end(), [](auto* one, auto* other) { return one->lesson < other->lesson; });

    for (const Piece* piece : pool)
        if (piece->name.size() == 1 && piece->lesson <= lesson.number) lesson.wrong.push_back(piece->name);
    for (const std::string& name : targets) {
        const Piece* target = phonics.find(name);
        if (!target) continue;
        std::string family = target->family;
        if (family == "variant" || family == "other" || family == "ending")
            family = target->spelling.size() > 1                      ? (lesson.number < 32 ? "double" : "digraph")
                     : isVowelPhone(target->readings.front().front()) ? "vowel"
                                                                      : "consonant";
        // The first suffixes to be taught are all written "s", so a suffix gets every one that the child knows.
        size_t rivals = 0;
        for (const Piece* piece : pool)
            if (piece->family == family && !Phonics::areAlike(*piece, *target) &&
                (rivals++ < kRivals || (family == "suffix" && piece->lesson <= lesson.number)))
                addOnce(lesson.wrong, piece->name);
    }
}

} // namespace blorvy::bake::course
