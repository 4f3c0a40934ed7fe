/*
 * Queues the course's speech clips and writes the captions and word timings that go with its
 * books. For each voice, one list of clips gathers the letter sounds and then the words that open
 * with a stop, and is handed on as a whole to be checked. Translations and the lessons' books
 * follow. Most clips pass through one helper that drops paths already filled, so whichever request
 * comes first for a path decides how it sounds. Timings need finished speech, so they are left as
 * deferred work on the bake.
 */
#include "bake/course/stages.h"
#include "bake/speech/heard.h"
#include "bake/speech/speech.h"
#include "bake/text.h"

#include <algorithm>
#include <cmath>

namespace blorvy::bake::course {
namespace {

const std::string kCoach = "sfx/coach/";
// These two bounds go with letter sounds alone; words and sentences are queued without them.
constexpr double kShortestSound = 0.16;
constexpr double kLongestSound = 0.88;
constexpr double kDrawnOut = 2.1;     ///< the pace of a word that is sounded out
constexpr double kReadingPace = 1.25; ///< slow enough to follow with a finger

struct Voice {
    Speaker speaker;
    std::string letter; ///< how its letter clips begin
    // Every entry gives one more path for the same clip. For the word "cat", the second voice has
    // "sfx/coach/quovwords/mwords_cat" and "sfx/coach/mwords_cat".
    Words words;        ///< how its word clips begin
};
const Voice kVoices[] = {{Speaker::Coach, "c_", {"coachwords/cwords_"}},
                         {Speaker::Bot, "m_", {"quovwords/mwords_", "mwords_"}}};

std::string wordFolder(const Lesson& lesson) {
    return "viru/" + lesson.book + "/words/";
}

class Recorder {
public:
    Recorder(Bake& bake, const Course& course) : mBake(bake), mCourse(course) {}

    void recordAll() {
        for (const Voice& voice : kVoices) {
            std::vector<LetterSoundClip> sounds = recordLetters(voice);
            for (const auto& [word, where] : mCourse.wordSources) recordWord(voice, word, where, sounds);
            for (const auto& [word, where] : mCourse.rivals) recordWord(voice, word, where, sounds);
            // This waits until both word loops have added to the list, and the list is moved away
            // because the next voice starts a fresh one.
            checkLetterSounds(mBake, std::move(sounds));
        }
        for (const auto& [word, translation] : mCourse.translations) recordTranslation(word, translation);
        // A lesson without a book has no folder to record into.
        for (const Lesson& lesson : mCourse.lessons)
            if (!lesson.book.empty()) recordBook(lesson);
    }

private:
    /// Leaves alone any path that has a clip already.
    std::optional<Ticket> record(Words paths, const Speech& speech, const Where& where) {
        // The list is a copy, so the caller's own paths stay whole. If none is left, nothing is
        // queued and the empty result tells the caller that there is no new clip.
        std::erase_if(paths, [&](const std::string& path) { return mBake.has(Kind::Sound, path); });
        std::optional<Ticket> clip;
        if (!paths.empty()) mBake.attempt(where, [&] { clip = addSpeech(mBake, paths, speech, where); });
        return clip;
    }

    /// A word is said with the very phones that its pieces were matched against.
    std::string spokenAlone(const std::string& word) const {
        // For the phones k, ae and t the text ends in "{k ae t}". A word that the dictionary
        // doesn't know goes out as plain text.
        const Phones phones = mCourse.phonics.dictionary.phonesOf(word);
        return phones.empty() ? word : printed(word) + "{" + join(phones, " ") + "}";
    }

    /// A word said as a letter sound, so that it is kept at the rate of the others.
    std::string soundOfWord(const std::string& word) const {
        const Phones phones = mCourse.phonics.dictionary.phonesOf(word);
        return phones.empty() ? word : printed(word) + "/" + join(phones, " ") + "/";
    }

    /// In a sentence the voice keeps its own weak forms, and is only told of the corrected words.
    std::string spokenText(const std::string& text) const {
        static const Words weak = {"a", "the", "to", "and", "an", "of", "for"};
        Words tokens = splitWords(replaceAll(text, "\"", ""));
        for (std::string& token : tokens) {
            // Splits off closing punctuation so that the bare word can be looked up: "ship," gives
            // 4, hence "ship" and ",". For a token of punctuation alone, npos + 1 wraps to 0 and
            // the word is empty.
            const size_t end = token.find_last_not_of(".,!?:") + 1;
            const std::string word = token.substr(0, end);
            // The weak words are compared in lower case, so "The" at the start of a sentence keeps
            // its weak form too.
            if (mCourse.phonics.dictionary.isCorrected(word) && !holds(weak, lower(word)))
                token = spokenAlone(word) + token.substr(end);
        }
        return join(tokens, " ");
    }

    // Returns the letter sounds queued in this run, for the later check. Letter names are recorded
    // as well but don't join the list.
    std::vector<LetterSoundClip> recordLetters(const Voice& voice) {
        std::vector<LetterSoundClip> sounds;
        for (char letter = 'a'; letter <= 'z'; ++letter)
            record({kCoach + "letternames/" + voice.letter + letter},
                   {.text = std::string{'[', letter, ']'}, .speaker = voice.speaker}, {"course/sounds.tsv"});
        for (const Piece& piece : mCourse.phonics.pieces()) {
            Words paths = {kCoach + "lettersounds/" + voice.letter + piece.sound()};
            // The rhyme game asks for the second voice's rimes without the "_".
            if (voice.speaker == Speaker::Bot && piece.name.starts_with('_'))
                paths.push_back(kCoach + "lettersounds/m" + piece.sound());
            // Looked up before recording, because the check has to name a path that really gets
            // the new clip. If every path is filled, the piece is skipped.
            const auto fresh = std::find_if(paths.begin(), paths.end(),
                                            [&](const std::string& path) { return !mBake.has(Kind::Sound, path); });
            if (fresh == paths.end()) continue;
            const std::string named = *fresh;
            // A name that starts with "*" stands for a whole word, so its text and phones come
            // from the dictionary and not from the piece's readings.
            const bool isWord = piece.name.starts_with('*');
            const std::string text = isWord ? soundOfWord(piece.spelling) : piece.speech();
            const std::optional<Ticket> clip =
                record(paths, {.text = text, .speaker = voice.speaker, .least = kShortestSound, .most = kLongestSound},
                       piece.where);
            const Phones phones = isWord ? mCourse.phonics.dictionary.phonesOf(piece.spelling) : piece.readings.front();
            // Without phones there is nothing to compare the clip with, so it is recorded but not
            // checked.
            if (clip && !phones.empty()) sounds.push_back({named, phones, voiceName(voice), *clip, piece.where});
        }
        return sounds;
    }

    static std::string voiceName(const Voice& voice) {
        return voice.speaker == Speaker::Coach ? "coach's" : "second voice's";
    }

    /// A word that opens with a stop joins the sounds whose burst is checked, drawn out as well.
    void recordWord(const Voice& voice, const std::string& word, const Where& where,
                    std::vector<LetterSoundClip>& checked) {
        Words paths, longPaths;
        for (const std::string& start : voice.words) {
            paths.push_back(kCoach + start + word);
            longPaths.push_back(paths.back() + "_long");
        }
        const Phones phones = mCourse.phonics.dictionary.phonesOf(word);
        const auto check = [&](const Words& said, const std::optional<Ticket>& clip) {
            if (clip && !phones.empty() && opensWithStop(phones))
                checked.push_back({said.front(), phones, voiceName(voice), *clip, where, true});
        };
        check(paths, record(paths, {.text = spokenAlone(word), .speaker = voice.speaker}, where));
        // Drilled words get a second, slower clip under the same names with "_long" added.
        if (mCourse.drilled.contains(word))
            check(
                longPaths,
                record(longPaths, {.text = spokenAlone(word), .speaker = voice.speaker, .stretch = kDrawnOut}, where));
    }

    // The Spanish and Korean texts are sent as written, while the English word carries its phones.
    void recordTranslation(const std::string& word, const Translation& translation) {
        const Where where = {"course/translations.tsv"};
        const std::string clip = "/coach/coachwords/cwords_" + word;
        record({"sfx_es" + clip}, {.text = translation.spanish, .language = Language::Spanish}, where);
        record({"sfx_kr" + clip}, {.text = translation.korean, .language = Language::Korean}, where);
        record({"sfx_en" + clip}, {.text = spokenAlone(word)}, where);
    }

    // The ending is added after the English remark has been turned into spoken text, so its own
    // words are never respelled. A remark that lacks its English text or its clip name is skipped.
    void recordRemark(const std::string& path, const Remark& remark, Speaker speaker, const Remark& ending = {}) {
        if (remark.english.empty() || remark.clip.empty()) return;
        const ScriptLine line = {{path},
                                 {.text = spokenText(remark.english) + ending.english, .speaker = speaker},
                                 remark.spanish + ending.spanish,
                                 remark.korean + ending.korean};
        mBake.attempt(remark.where, [&] { addLine(mBake, line, remark.where); });
    }

    void recordBook(const Lesson& lesson) {
        const std::string folder = wordFolder(lesson);
        std::vector<std::pair<std::string, Ticket>> sentences;
        for (const Page& page : lesson.pages) {
            // In a lesson without a story, each page's text is itself the clip's name and, in
            // lower case and brackets, what is said.
            if (!lesson.hasStory()) {
                record({folder + page.text}, {.text = "[" + lower(page.text) + "]"}, page.where);
                continue;
            }
            mBake.attempt(page.where, [&] {
                const Speech speech = {.text = spokenText(page.text), .stretch = kReadingPace};
                // The speech is queued before the pair is stored, so a page whose speech throws
                // leaves no entry in the time codes.
                sentences.emplace_back(page.clip, addSpeech(mBake, {folder + page.clip}, speech, page.where));
            });
            // The clip is named after the word as the page prints it, but the lookup and the
            // speech use its key.
            for (const std::string& word : page.words)
                if (mCourse.wordSources.contains(mCourse.key(word)))
                    record({folder + word}, {.text = spokenAlone(mCourse.key(word))}, page.where);
            recordRemark(folder + page.comment.clip, page.comment, Speaker::Pux);
            recordRemark(
                "sfx/" + page.question.clip, page.question, Speaker::Coach,
                {.english = " Tap the word.", .spanish = " Toca la palabra.", .korean = " 그 낱말을 눌러 보세요."});
        }
        record({folder + lesson.titleClip}, {.text = spokenText(lesson.title), .stretch = kReadingPace}, lesson.where);
        // "Your next book is called" goes on with it in the captions.
        addCaption(mBake, folder + lesson.titleClip, shownText(lesson.title));
        // Stays empty for a lesson without a story, which therefore gets no time codes.
        if (!sentences.empty()) writeTimeCodes(lesson, std::move(sentences));
    }

    /// When each word of each page starts, in tenths of a second.
    void writeTimeCodes(const Lesson& lesson, std::vector<std::pair<std::string, Ticket>> sentences) {
        // The timing is read once the speech exists, so the work is deferred. It holds its own
        // path and sentences, and refers to the bake rather than to this recorder, which is gone
        // by then.
        mBake.later([&bake = mBake, path = "viru/" + lesson.book + "/timecodes", sentences = std::move(sentences)] {
            std::string text;
            for (const auto& [clip, ticket] : sentences) {
                text += clip;
                // A line is the page's clip followed by its word starts: 0, 0.42 and 1.26 seconds
                // become " 0 4 13".
                for (const WordTime& word : timingOf(bake, ticket).words)
                    text += " " + std::to_string(std::lround(word.start * 10));
                text += "\n";
            }
            for (const std::string& twin : alsoForVideo(path)) bake.write(Kind::Text, twin, text);
        });
    }

    Bake& mBake;
    const Course& mCourse;
};

} // namespace

// The bake must outlive this call, since deferred work still refers to it; the course is not
// needed by that work.
void addVoices(Bake& bake, const Course& course) {
    Recorder(bake, course).recordAll();
}

} // namespace blorvy::bake::course
