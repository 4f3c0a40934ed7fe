// A story's voices, and its page strings in the quiz mark-up.

#include "bake/quizzes/quiz.h"
#include "bake/speech/speech.h"
#include "bake/text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace blorvy::bake::quiz {
namespace {

using Words = std::vector<std::string>;

constexpr size_t kHighlightsOnPage = 2;

constexpr const char* kOpening =
    "[Slayers^{key}.lines^768^768][Ahost^bow][Apuxes^st_1][Glogo][W2400][T0QS_SHTolk_30][T9QS_Tolk_27][Ahost^show]"
    "[XfmQS_SHTolk_160][T0QS_SHTolk_31][T3fmQS_SHTolk_161][T0QS_SHTolk_37][C4][T0{title}][G{cover}][Spage^0]"
    "[Apuxes^st_2][T3fmQS_SHTolk_164][T0QS_SHTolk_39][T3fmQS_SHTolk_165]";
constexpr const char* kQuestionIntro = "[C1][Ahost^st_0][Apuxes^st_1][T0{review}][TfmQS_SHTolk_172][T0QS_SHTolk_161]"
                                       "[T0QS_SHTolk_32][T0QS_SHTolk_162][T0QS_SHTolk_163]";
constexpr const char* kEnd = "[Send][G{cover}][Apuxes^st_1][T0QS_Tolk_156][T0QS_Tolk_152][Scoin][TQS_Tolk_23]"
                             "[XfmQS_SHTolk_178][TQS_Tolk_25][TQS_Tolk_26][T0QS_SHTolk_153][T0QS_SHTolk_157]"
                             "[T3fmQS_SHTolk_179][L][W4000][C1][W2500]";

/// The Spanish and Korean of the words that a learner of English taps, and of what is said about the stories.
struct Glossary {
    // In both tables the first value of a row is the Spanish and the second the Korean. Words are
    // keyed by the bare word, lines by the exact English text.
    explicit Glossary(Bake& bake)
        : words(readTable(bake, "quizzes/glossary.tsv")), lines(readTable(bake, "quizzes/translations.tsv")) {}

    std::map<std::string, Words> words, lines;
};

/// A story page, all but its time codes.
struct Narration {
    // Each entry of a row is one spoken word with its tag, if any, already in front; withTimeCodes
    // relies on that when it counts.
    std::string opening, closing;
    std::vector<Words> rows;
    Ticket clip;
    Where where;
};

// Runs one index through all rows, because the clip was made from the rows joined together. A word
// that starts at 1.26 gets "{13}" behind it. With fewer timings than words, the codes would run
// out, so that is an error.
std::string withTimeCodes(const Bake& bake, const Narration& page) {
    const Timing timing = timingOf(bake, page.clip);
    size_t next = 0;
    Words rows;
    for (Words row : page.rows) {
        for (std::string& word : row) {
            if (next == timing.words.size()) throw Error(page.where, "the voice leaves out a word");
            word += fmt::format("{{{}}}", std::lround(timing.words[next++].start * 10));
        }
        rows.push_back(join(row, " "));
    }
    return page.opening + join(rows, "[$]") + page.closing;
}

// Serves one story and holds what spans its pages: the illustrator with its tiles and picture
// lines, and the clip names by wording. Bake and story are kept by reference and must outlive it.
class ScriptWriter {
public:
    ScriptWriter(Bake& bake, const Story& story) : mBake(bake), mStory(story), mPictures(bake, story) {}

    // Gathers clips, pictures and mark-up now, and leaves the time codes and the output to the
    // step given to `later`. The review is voiced before the pages, which gives it the clip number
    // 2. A page that throws does not stop the ones after it.
    void write() {
        const std::string cover = mPictures.addCover();
        const std::string title = titleClip();
        const std::string review = hostClip(mStory.review, mStory.where);
        std::vector<Narration> narration;
        Words questionPages;
        for (const Page& page : mStory.pages)
            mBake.attempt(page.where, [&] {
                narration.push_back(narrate(page));
                const std::vector<Piece> pieces = mPictures.addPage(page);
                if (!page.questions.empty())
                    questionPages.push_back((questionPages.empty() ? "[C1]" : "") + questionPage(page, pieces));
            });

        Words before = {
            "[Sstate^intro]",
            fmt::format(kOpening, fmt::arg("key", mStory.key), fmt::arg("title", title), fmt::arg("cover", cover)),
            "[T0sqs_l2_wordclick_1][T0sqs_l2_wordclick_2]", "[Sskip^0]", "[Sstate^story]"};
        Words after = {"[Sstate^questionintro]",
                       fmt::format("[G{}]", cover) + fmt::format(kQuestionIntro, fmt::arg("review", review)),
                       "[Sstate^questions]"};
        after.insert(after.end(), questionPages.begin(), questionPages.end());
        after.insert(after.end(), {"[Sstate^questionend]", fmt::format(kEnd, fmt::arg("cover", cover))});

        // The writer and its story may be gone when this runs, so all but the bake is captured by
        // value. The picture lines are copied here, so every picture must have been added before.
        // `mutable` lets the body append to its copy of `before`.
        mBake.later([&bake = mBake, story = mStory, pages = before, narration, after,
                     pictures = mPictures.pictureLines]() mutable {
            for (const Narration& page : narration) pages.push_back(withTimeCodes(bake, page));
            pages.insert(pages.end(), after.begin(), after.end());
            bake.write(Kind::Text, fmt::format("quizzes/{:02}", story.id),
                       fmt::format("title\t{}\npage\t{}\npicture\t{}\n", story.title, join(pages, "\npage\t"),
                                   join(pictures, "\npicture\t")),
                       story.where);
        });
    }

private:
    // Only the path is in lower case; the mark-up names the clip as it is. For story 3,
    // "QS_GS_Hat_1" lies at "sfx/sgs/stories/03/qsfx_qs_gs_hat_1".
    std::string clipPath(const std::string& clip, const char* root = "sfx") const {
        return fmt::format("{}/sgs/stories/{:02}/qsfx_{}", root, mStory.id, lower(clip));
    }

    /// Like the story itself, the title is English for everybody.
    std::string titleClip() {
        const std::string clip = fmt::format("QS_GS_{}_1", mStory.key);
        // It ends the host's sentence: "What Was That?" keeps its own mark.
        const bool marked =
            !mStory.title.empty() && std::string_view(".!?").find(mStory.title.back()) != std::string_view::npos;
        addLine(mBake, {{clipPath(clip)}, {marked ? mStory.title : mStory.title + "."}}, mStory.where);
        return clip;
    }

    void addTranslated(const std::string& clip, const Speech& english, const Where& where) {
        // The match is exact, marks and capitals included. A missing row, or one whose Korean is
        // empty, is reported and not thrown, so the caller carries on with the clip's name and
        // further gaps can show up in the same run.
        const auto& lines = mBake.shared<Glossary>().lines;
        const auto row = lines.find(english.text);
        if (row == lines.end() || row->second[1].empty())
            return mBake.error(where, fmt::format("quizzes/translations.tsv lacks \"{}\"", english.text));
        addLine(mBake, {{clipPath(clip)}, english, row->second[0], row->second[1]}, where);
    }

    /// The same words share a clip. They are numbered on from the title.
    std::string hostClip(const std::string& words, const Where& where) {
        // The size is read before the insertion, and 1 is the title's, so the first wording gets
        // 2. A repeated wording adds neither a clip nor a number.
        const auto [entry, isNew] =
            mHostClips.try_emplace(words, fmt::format("QS_GS_{}_{}", mStory.key, mHostClips.size() + 2));
        if (isNew) addTranslated(entry->second, {words}, where);
        return entry->second;
    }

    /// The tag that makes the word one to tap; empty for most.
    std::string highlight(const Page& page, const std::string& word, Words& groups) {
        // A word is passed over when the glossary lacks it, when it begins with a capital (the
        // first word of a sentence does too), when the page has its two, or when the same word is
        // already tagged.
        const auto& glossary = mBake.shared<Glossary>().words;
        const auto entry = glossary.find(bareWord(word));
        const bool isName = std::isupper(word[0]);
        if (entry == glossary.end() || isName || groups.size() == kHighlightsOnPage ||
            std::ranges::count(groups, entry->first))
            return "";
        groups.push_back(entry->first);
        const std::string clip = fmt::format("word_{}_p{}_{}", mStory.key, page.number, entry->first);
        addSpeech(mBake, {clipPath(clip, "sfx_es")}, {entry->second[0], Speaker::Coach, Language::Spanish}, page.where);
        addSpeech(mBake, {clipPath(clip, "sfx_kr")}, {entry->second[1], Speaker::Coach, Language::Korean}, page.where);
        return fmt::format("[Shl^{}^{}^0]", groups.size() - 1, clip);
    }

    /// The words are on the board, so the narration has no subtitle.
    Narration narrate(const Page& page) {
        const std::string clip = fmt::format("QS_SN_{}_{}", mStory.key, page.number);
        Narration narration;
        narration.where = page.where;
        // Speaks the plain rows, without tags, so that the voice's words match those that
        // splitWords yields below.
        narration.clip = addSpeech(mBake, {clipPath(clip, "sfx_en")}, {join(page.rows, " ")}, page.where);
        narration.opening = fmt::format("{}[Spage^{:02}][Gp{}_bg][W500][T1{}]", page.number == 1 ? "[C4]" : "",
                                        page.number, page.number, clip);
        Words groups;
        for (const std::string& row : page.rows) {
            narration.rows.push_back(splitWords(row));
            // Goes in reading order, so the first words that qualify are the tagged ones. The tag
            // joins its word without a space and so adds no word of its own.
            for (std::string& word : narration.rows.back()) word = highlight(page, word, groups) + word;
        }
        // The comment's part must be set first, as the last command is appended to it. The story's
        // last page is told by its address, so `page` has to be the element of mStory.pages and
        // not a copy.
        if (!page.comment.empty()) {
            const std::string comment = fmt::format("QS_Pux_{}_{}", mStory.key, page.number);
            addTranslated(comment, {page.comment, Speaker::Friend}, page.where);
            narration.closing = fmt::format("[Aaud][W300][T2{}]", comment);
        }
        // An actor command waits for the line before it.
        narration.closing += &page == &mStory.pages.back() ? "[Anoise][W2000]" : "[Aaud][W1100]";
        return narration;
    }

    std::string questionPage(const Page& page, const std::vector<Piece>& pieces) {
        std::string text =
            fmt::format("[Spagq^{:02}][G{}][Apuxes^st_{}]{}", page.number, Illustrator::questionPicture(page),
                        pieces.empty() ? 1 : 0, join(page.rows, "[$]"));
        for (const Piece& piece : pieces)
            text += fmt::format("[Simgrect^{}^{:.0f},{:.0f},{:.0f},{:.0f}]", piece.name, piece.tapArea.x,
                                piece.tapArea.y, piece.tapArea.width, piece.tapArea.height);
        // A question's fields are complete before anything is appended, so one that throws leaves
        // no half-written tag in `text`, and the others still follow.
        for (const Question& question : page.questions)
            mBake.attempt(question.where, [&] {
                const std::string clip = hostClip(question.text, question.where);
                text +=
                    fmt::format("[Q{}{}^{}{}]", char(question.kind), question.text, clip,
                                question.kind == Question::Kind::Choice ? tiles(question) : things(question, pieces));
            });
        return text;
    }

    /// The right tile's place goes by the question's words, so that it stays put from bake to bake.
    std::string tiles(const Question& question) {
        // Six hex digits stay below 16777216, which fits any unsigned long. With 7 and three
        // answers, the places take the answers 1, 2 and 0: the right one, index 0, comes third and
        // is marked 1, the others 2.
        const size_t count = question.answers.size(),
                     first = std::stoul(digest(question.text).substr(0, 6), nullptr, 16);
        std::string fields;
        std::set<std::string> icons;
        for (size_t place = 0; place < count; ++place) {
            const size_t index = (first + place) % count;
            const Answer& answer = question.answers[index];
            const std::string icon = mPictures.addIcon(answer, question.where);
            if (!icons.insert(icon).second) throw Error("two answers have the same picture");
            fields += fmt::format("^{}{}^{}^{}", index == 0 ? 1 : 2, answer.words,
                                  hostClip(answer.words, question.where), icon);
        }
        return fields;
    }

    std::string things(const Question& question, const std::vector<Piece>& pieces) {
        // answers[0] must exist for a Find and a Count alike. Three ducks to count give "^1duck^",
        // the clip and "^3".
        const std::string clip = hostClip(question.answers[0].words, question.where);
        std::string fields = fmt::format("^1{}^{}", question.thing, clip);
        if (question.kind == Question::Kind::Count)
            return fields + fmt::format("^{}", std::ranges::count(pieces, question.thing, &Piece::thing));
        // The wrong ones are named for the report alone.
        std::set<std::string> named = {question.thing};
        // The set starts with the right thing and takes each other one once, so two cats are
        // listed as one wrong answer. They have no clip, hence the empty last field.
        for (const Piece& piece : pieces)
            if (named.insert(piece.thing).second) fields += fmt::format("^2{}^", piece.thing);
        return fields;
    }

    Bake& mBake;
    const Story& mStory;
    Illustrator mPictures;
    std::map<std::string, std::string> mHostClips;
};

void bakeQuizzes(Bake& bake) {
    for (const std::string& source : bake.sources("quizzes", ".txt"))
        bake.attempt({source, 0}, [&] {
            const Story story = readStory(bake, source);
            checkAskedQuestions(bake, story);
            ScriptWriter(bake, story).write();
        });
}

const Step kStep("quizzes", bakeQuizzes);

} // namespace
} // namespace blorvy::bake::quiz
