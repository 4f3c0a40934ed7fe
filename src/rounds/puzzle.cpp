/*
 * Builds the puzzle for one round from the lesson's tables and the child's progress. getPuzzle
 * reads lesson and mode from the preferences and hands an empty puzzle to a Builder, which chooses
 * names for the mode, turns them into targets and attaches wrong answers. Names are checked
 * against the tables before items are made, because later lookups assume that they exist. The
 * chosen names are then written back to the shared lesson record, so building a puzzle also
 * changes state outside it.
 */
#include "rounds/puzzle.h"

#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/wrnd.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "rounds/distractor_pools.h"

namespace blorvy {
namespace {

using rounds::Names;
using Name = const std::string&;

bool isPhoneme(Name name) {
    return DataSet::Phonemes.contains(name);
}

// The name must be in the phoneme table, as at() throws otherwise; callers filter with isPhoneme
// or isInTables first. A phoneme without a picture name of its own uses its plain name.
std::string pictureOf(Name phoneme) {
    const std::string& picture = DataSet::Phonemes.at(phoneme).PostFixGfx;
    return picture.empty() ? phoneme : picture;
}

/// The alphabet lessons say a letter's name, all others its sound.
std::string clipOf(Name phoneme, int mode) {
    // The prompt queue depends on this form: "M_" marks a letter clip, and " 1" sends it to the
    // sounds instead of the letter names.
    return mode < Curriculum::ePhoneme ? "M_" + phoneme : "M_" + DataSet::Phonemes.at(phoneme).PostFixSfx + " 1";
}

// A name outside the table is logged and left out, so the result can be shorter than the input.
std::vector<RoundItem> letterItems(const Names& names, int mode) {
    std::vector<RoundItem> items;
    for (Name name : names) {
        if (isPhoneme(name))
            items.push_back(std::make_shared<PhonemeObject>(name, pictureOf(name), clipOf(name, mode)));
        else
            Common::Log("3:Phoneme distractor not found!!! [" + name + "]");
    }
    return items;
}

// The dictionary is searched with the full key, but picture, text and clips use the plain word:
// "rhyme_cat" finds its own entry and still gives "word_cat" and "mwords_cat".
RoundTarget wordItem(Name key, int maxProgress, int progress) {
    const std::string word = plainWord(key), clip = "mwords_" + word;
    return std::make_shared<TargetObject>(DataSet::getWord(key), "word_" + word, word, clip, clip, clip, maxProgress,
                                          progress);
}

// Words without an entry are dropped silently. The items serve as wrong answers, so they carry no
// real progress.
std::vector<RoundItem> wordItems(const Names& words) {
    std::vector<RoundItem> items;
    for (Name word : words)
        if (DataSet::Words.contains(word)) items.push_back(wordItem(word, 1, 0));
    return items;
}

/// A fifth item would make a round set too long, but a fourth is not worth one of its own.
void trim(Names& names) {
    // Five names become three, while four stay four.
    if (names.size() >= 5) names.resize(3);
}

// Works on one puzzle. Each ask method first settles `names` and then makes the targets, since the
// choice of wrong answers may depend on the whole set.
class Builder {
public:
    Builder(PuzzleObject& puzzle, size_t targetNum)
        : mPuzzle(puzzle), mLesson(Curriculum::GetDataSet(PuxMain::GetLesson())), mTargetNum(targetNum) {}

    // Takes the mode as stored, because mode 0 has its own path although the puzzle's type already
    // reads eCapital. An unlisted mode leaves the puzzle without targets.
    void build(int mode) {
        switch (mode) {
        case 0: return askWithoutMode();
        case Curriculum::eCapital:
        case Curriculum::eLowerCase: return askLetters();
        case Curriculum::ePhoneme: return askSounds();
        case Curriculum::eWordBuilding: return askWordParts();
        case Curriculum::eRhyme: return askRhymes();
        case Curriculum::eWordRecognition: return askWords(mLesson.WordsWordRecognition);
        case Curriculum::eL2Vocabulary: return askWords(mLesson.WordsVocabulary);
        case Curriculum::eL2Exam: return askWords(mLesson.WordsVocabularyExam);
        case Curriculum::eSgcWarmUp: return askWarmUpWords();
        }
    }

    // Read by getPuzzle after build() and stored as the lesson's right answers; rhyme words are
    // kept here without their prefix.
    Names names;
    std::string rhymeRoot;

private:
    static int progressOf(Name item) {
        return static_cast<int>(Curriculum::The->GetProgress(item, Curriculum::The->Mode));
    }

    // Tells whether all the data needed to build an item is there. In the modes that ask for
    // parts, a word also needs a non-empty list of parts that are all in the phoneme table, or
    // addParts would throw when it looks up their pictures.
    bool isInTables(Name name) const {
        const auto word = DataSet::Words.find(mPuzzle.type == Curriculum::eRhyme ? "rhyme_" + name : name);
        bool known = mPuzzle.type <= Curriculum::ePhoneme ? isPhoneme(name) : word != DataSet::Words.end();
        if (known && mPuzzle.asksForParts())
            known = !word->second.Phonemes.empty() && std::ranges::all_of(word->second.Phonemes, isPhoneme);
        if (!known) Common::LogWarning("getPuzzle: the course's tables lack \"" + name + "\"");
        return known;
    }

    Names known(Names all) const {
        std::erase_if(all, [this](Name name) { return !isInTables(name); });
        return all;
    }

    // Keeps what the child has not finished, and on request what belongs to the current half of
    // the book. The table check comes last, so finished words cause no warnings.
    Names open(Names all, bool thisHalfOnly = false) const {
        std::erase_if(all, [&](Name name) {
            return Curriculum::The->IsDone(name) ||
                   (thisHalfOnly && !Curriculum::IsWordInThisHalf(name, Curriculum::bookHalf));
        });
        return known(std::move(all));
    }

    /// Draws at random until `names` has that many.
    void topUp(const Names& from, size_t count) {
        // The number of draws is limited to the size of the source, so the loop ends even if there
        // are too few new names. The result may then stay below the count.
        WRnd picker(static_cast<int>(from.size()));
        for (int left = picker.Size(); left > 0 && names.size() < count; --left)
            if (Name drawn = from[picker.Get(left)]; !listHolds(names, drawn)) names.push_back(drawn);
    }

    void addLetter(Name name, const Names& wrong) {
        auto& target = mPuzzle.target.emplace_back(std::make_shared<TargetObject>(
            name, pictureOf(name), clipOf(name, mPuzzle.type), Curriculum::ePhonemesMaxProgress, progressOf(name)));
        target->distractors = letterItems(wrong, mPuzzle.type);
    }

    // The reference is to the target itself, which the puzzle owns through a shared pointer, so it
    // stays valid when more targets are added. Progress is looked up under the plain word.
    TargetObject& addWord(Name key, int maxProgress) {
        return *mPuzzle.target.emplace_back(wordItem(key, maxProgress, progressOf(plainWord(key))));
    }

    // Needs a target with dataWord and parts found in the phoneme table, which isInTables has
    // checked for the names used here.
    void addParts(TargetObject& target) const {
        const Word& word = *target.dataWord;
        for (size_t k = 0; k < word.Phonemes.size(); ++k) {
            Name name = word.Phonemes[k];
            // Links holds one digit per part, so '2' becomes 2. Parts beyond its end get 0.
            const int link = k < word.Links.size() ? word.Links[k] - '0' : 0;
            auto part = std::make_shared<PhonemeObject>(name, link, pictureOf(name), clipOf(name, mPuzzle.type));
            // Word building passes on whether the part is first or last; for a one-part word both
            // are true.
            const Names wrong = mPuzzle.type == Curriculum::eRhyme
                                    ? rounds::rhymeDistractors(mLesson, name)
                                    : rounds::wordPartDistractors(mLesson, name, k == 0, k + 1 == word.Phonemes.size());
            part->distractors = letterItems(wrong, mPuzzle.type);
            target.phonemes.push_back(std::move(part));
        }
    }

    // Tops the lesson's own phonemes up to the target number from its wrong ones. If there are
    // enough already, none are added and none cut.
    void askWithoutMode() {
        names = known(mLesson.PhonemeArray);
        topUp(known(mLesson.Wrong), mTargetNum);
        for (Name name : names) addLetter(name, {"A", "B", "C"});
    }

    // Uses the names already chosen in the current data set, without dropping finished ones or
    // limiting them to the target number.
    void askLetters() {
        names = known(Curriculum::The->CurrentDataSet.Right);
        for (Name name : names) addLetter(name, rounds::letterDistractors(mLesson, names, name, mPuzzle.type));
    }

    void askSounds() {
        names = open(mLesson.PhonemeArray);
        // The minimum matters: resizing a shorter list to the target number would fill it with
        // empty names.
        names.resize(std::min(names.size(), mTargetNum));
        for (Name name : names) addLetter(name, rounds::soundDistractors(mLesson, names, name));
    }

    void askWordParts() {
        // Done ahead of open(), which leaves out words that count as finished.
        if (Curriculum::bookHalf == 2) Curriculum::autoMasterWords();
        names = open(mLesson.WordsWordBuilding, true);
        trim(names);
        for (Name name : names) addParts(addWord(name, Curriculum::eWordBuildingMaxProgress));
    }

    // Takes the first root that still has unfinished words and ignores the roots after it. If none
    // has any, both names and rhymeRoot stay empty.
    void askRhymes() {
        for (Name root : mLesson.RhymeRoots) {
            if (const auto group = mLesson.RhymeGroups.find(root); group != mLesson.RhymeGroups.end())
                names = open(group->second);
            if (names.empty()) continue;
            rhymeRoot = root;
            break;
        }
        trim(names);
        // The prefix is added for the lookup alone, so `names` keeps the plain words.
        for (Name name : names) addParts(addWord("rhyme_" + name, Curriculum::eRhymeMaxProgress));
    }

    void askWords(const Names& source) {
        const bool isExam = mPuzzle.type == Curriculum::eL2Exam;
        // A reinforcement lesson draws on both halves of the book, other lessons on the current
        // half.
        names = open(source, !mLesson.mIsReinforcementLesson);
        if (!isExam) trim(names);
        for (Name name : names)
            addWord(name, isExam ? Curriculum::eVocabularyExamMaxProgress : Curriculum::eWordRecognitionMaxProgress);
        // Wrong answers belong to the puzzle as a whole here, not to a target, and are chosen
        // after the names have been trimmed.
        mPuzzle.distractors = wordItems(rounds::wordDistractors(mLesson, names, source, mTargetNum));
    }

    void askWarmUpWords() {
        names = open(mLesson.WordsWordRecognition);
        trim(names);
        // Three unfinished words and a target number of 2 allow up to five names. The added ones
        // come from known(), so finished words may return.
        topUp(known(mLesson.WordsWordRecognition), names.size() + mTargetNum);
        for (Name name : names) {
            TargetObject& target = addWord(name, Curriculum::eWordRecognitionMaxProgress);
            // A word that is not among the lesson's distractors gets no wrong answers of its own.
            if (listHolds(mLesson.Distractors, name)) target.distractors = wordItems(mLesson.Distractors);
        }
    }

    // This and the lesson are references, so a Builder must not outlive either; getPuzzle keeps it
    // as a local.
    PuzzleObject& mPuzzle;
    const DataSet& mLesson;
    size_t mTargetNum;
};

} // namespace

// A key without the prefix comes back unchanged, so it may be applied to a word from any mode.
std::string plainWord(const std::string& key) {
    return text::replace(key, "rhyme_", "");
}

// Each call makes a new puzzle, which may have no targets if everything is finished. The caller
// shares ownership of it.
std::shared_ptr<PuzzleObject> PuzzleObject::getPuzzle(int targetNum) {
    auto puzzle = std::make_shared<PuzzleObject>();
    puzzle->lesson = Prefs::GetInt("lvl_actual");
    const int mode = Prefs::GetInt("lvl_" + std::to_string(puzzle->lesson) + "_mode");
    puzzle->type = mode == 0 ? Curriculum::eCapital : mode;

    // A negative number becomes 0 before the conversion to size_t, where it would turn into a huge
    // count.
    Builder builder(*puzzle, std::max(targetNum, 0));
    builder.build(mode);
    if (const auto record = DataSet::DataSets.find(PuxMain::GetLesson()); record != DataSet::DataSets.end()) {
        record->second.Right = builder.names;
        // Without a new root the record keeps the one from an earlier puzzle.
        if (!builder.rhymeRoot.empty()) record->second.RhymeRoot = builder.rhymeRoot;
    }
    return puzzle;
}

// Makes fresh items on every call and leaves the puzzle as it is.
std::vector<RoundItem> PuzzleObject::spareDistractors(const PhonemeObject& item) const {
    const DataSet& record = Curriculum::GetDataSet(lesson);
    return offersLetters() ? letterItems(rounds::spareLetters(record, item.data, type), type)
                           : wordItems(rounds::spareWords(record));
}

bool PuzzleObject::asksForParts() const {
    return type == Curriculum::eWordBuilding || type == Curriculum::eRhyme;
}

// Relies on the enum's order: modes up to eRhyme are answered with letters, later ones with words.
bool PuzzleObject::offersLetters() const {
    return type <= Curriculum::eRhyme;
}

// Never fails: without a target, or for an index out of range, it returns one shared empty part.
// Prompts can therefore ask for part 1 of a shorter word and simply get empty clip names.
const PhonemeObject& PuzzleObject::part(int index) const {
    static const PhonemeObject none;
    const bool exists = currentTarget && index >= 0 && index < std::ssize(currentTarget->phonemes);
    return exists ? *currentTarget->phonemes[index] : none;
}

} // namespace blorvy
