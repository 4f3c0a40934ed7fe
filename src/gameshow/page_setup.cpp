// The first pass over a page string: its words, pictures, questions and settings.

#include "engine/text.h"
#include "foundation/assets.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "gameshow/display.h"
#include "gameshow/game_show.h"
#include "gameshow/quiz_player.h"
#include "gameshow/shared_icons.h"
#include "stories/quiz_markup.h"

#include <algorithm>
#include <cctype>
#include <fmt/core.h>

namespace blorvy {
namespace {

// Turns page units into fractions of the page, so that a rectangle over the whole page becomes 0,
// 0, 1, 1.
Rect inBoardSpace(Rect r) {
    constexpr float kSize = QuizStory::kPageSize;
    return {r.x / kSize, r.y / kSize, r.width / kSize, r.height / kSize};
}

/// From "x,y,width,height".
std::optional<Rect> parseRect(const std::string& numbers) {
    std::vector<int> value;
    for (const std::string& field : text::split(numbers, ',')) {
        const auto number = text::toInt(field);
        if (!number) return std::nullopt;
        value.push_back(*number);
    }
    // Exactly four numbers are needed: "10,20,30" gives none.
    if (value.size() != 4) return std::nullopt;
    return Rect{value[0], value[1], value[2], value[3]};
}

int pageOfEntry(const std::string& entry) {
    // The number before the first "_", so "7_b" belongs to page 7; an entry without a number
    // counts as page 0.
    return text::toInt(text::split(entry, '_')[0]).value_or(0);
}

} // namespace

// Reads the whole page before playPage runs its tags, so that pictures, words and questions are
// ready when playback needs them. Tags are taken in order, and some depend on earlier ones: the
// page number set by "page" or "pagq" goes into the picture names of a later "imgrect".
void QuizPlayer::initPage() {
    pagetext = markup::segments(story->text[page]);
    // A new list: the board goes on showing the old one when this page is passed over.
    words = std::make_shared<std::vector<QWord>>();
    crow = highlighted = 0;
    playedsfx.clear();
    imagerects.clear();
    highlightrects.clear();
    pageQuestions.clear();
    hlsounds = {};

    for (size_t index = 0; index < pagetext.size(); ++index) {
        const std::string& segment = pagetext[index];
        const auto tag = markup::tagOf(segment);
        if (!tag) {
            addWord(segment);
            continue;
        }
        switch (tag->letter) {
        case '$': ++crow; break;
        case 'G': loadPicture(text::lower(tag->argument)); break;
        // Jumps to the last segment of the question, so that its text is not added to the board as
        // words.
        case 'Q': index = addQuestion(index); break;
        case 'T': csfx = talkerAndClip(tag->argument).second; break;
        case 'X': csfx = text::lower(tag->argument); break;
        case 'S':
        case 'O':
            // False ends the setup at this tag: the words do not go to the display, and
            // highlighted stays 0.
            if (!applySetting(segment)) return;
            break;
        default: break;
        }
    }
    qmain.display->InitText(words);
    // Counts the groups that were given a clip; beginPage starts the word taps when there is at
    // least one.
    highlighted = std::count_if(hlsounds.begin(), hlsounds.end(), [](const auto& clip) { return !clip.empty(); });
    cmd = 0;
}

std::pair<int, std::string> QuizPlayer::talkerAndClip(const std::string& argument) {
    // Only one leading digit names the talker: "2Hello" gives 2 and "hello", "Hello" gives the
    // narrator and "hello", and "12a" gives 1 and "2a".
    const bool hasDigit = !argument.empty() && std::isdigit(static_cast<unsigned char>(argument[0]));
    return {hasDigit ? argument[0] - '0' : talkNarrator, text::lower(argument.substr(hasDigit))};
}

// Applies one setting; false means that the page is to be passed over. "[Spage^03" is cut into the
// key "page" and the argument "03". Keys not handled here, such as "end" and "coin", pass silently
// and are left to playTag.
bool QuizPlayer::applySetting(const std::string& segment) {
    const Fields setting = text::split(segment.substr(2), '^');
    const std::string& key = setting[0];
    const std::string argument = setting.size() > 1 ? setting[1] : "";
    const auto number = text::toInt(argument), storyState = SGSProgress::stateNamed(argument);

    if (key == "pagq" && number) return enterQuestionPage(*number);
    if (key == "state" && storyState) return enterStoryState(argument, *storyState);
    if (key == "page" && number) {
        pageindex = *number;
        saveProgress(qmain.progress.storystate, pageindex);
    } else if (key == "imgrect") {
        addPiece(setting);
    } else if (key == "hl") {
        requestHighlight(setting);
    } else if (key == "page" || key == "pagq" || key == "state") {
        // Reached by these keys only when their argument was missing or unreadable, since the good
        // cases are dealt with above.
        Common::LogWarning("malformed tag:" + segment);
    }
    return true;
}

bool QuizPlayer::enterStoryState(const std::string& name, int storyState) {
    // While a jump is pending, this page is only set up to be left again, so it must not overwrite
    // the resumed state or the saved record.
    if (!jumpto.empty()) return true;
    Common::LogWarning(" ----- playstate3 = " + name);
    playstate = storyState;
    // Page 0 makes resumeMark name the state instead of a page.
    saveProgress(storyState, 0);
    return storyState != SGSProgress::kQuestionIntro;
}

// Moves questionCounter up to the first entry of this page, which relies on the entries being in
// page order. With entries "3_a" and "7_b", page 7 stops at the second and is played; page 5 stops
// there too, finds no entry of its own and is passed over. The progress is saved in both cases.
bool QuizPlayer::enterQuestionPage(int number) {
    pageindex = number;
    playstate = SGSProgress::kQuestions;
    saveProgress(playstate, number);
    // A resumed show may land on any page, even one that was being passed over: what lay before it has been asked.
    while (questionCounter < questions.size() && pageOfEntry(questions[questionCounter]) < number) ++questionCounter;
    return questionCounter < questions.size() && pageOfEntry(questions[questionCounter]) == number;
}

void QuizPlayer::saveProgress(int storyState, int number) {
    qmain.progress.storystate = storyState;
    // The scores in the record are left as they stand.
    qmain.progress.page = number;
    qmain.SaveProgress();
}

/// A question line runs on up to the next tag. Returns its last segment.
size_t QuizPlayer::addQuestion(size_t firstSegment) {
    size_t last = firstSegment;
    std::string line = pagetext[last];
    while (last + 1 < pagetext.size() && !text::contains(pagetext[last + 1], "[")) line += pagetext[++last];
    if (auto question = Question::parse(line))
        pageQuestions.push_back(std::move(*question));
    else
        Common::LogWarning("malformed tag:" + line);
    // Returned for a malformed line as well, so that its text is skipped too.
    return last;
}

std::string QuizPlayer::GetQImgPath(const std::string& name) {
    if (isSharedQuizIcon(name)) return "gfx/sgs/qimg_" + name;
    // Story 3 and the name "cat" give "gfx/sgs/stories/03/qimg_cat".
    return fmt::format("gfx/sgs/stories/{:02}/qimg_{}", GameShow::selectedStory, name);
}

const QuizPlayer::PagePicture* QuizPlayer::findPicture(const std::string& name) const {
    for (const PagePicture& picture : imagerects)
        if (picture.name == name) return &picture;
    return nullptr;
}

void QuizPlayer::loadPicture(const std::string& name) {
    const TexturePtr texture = AB::Load<Texture>(
        text::contains(name, "logo") ? Locale::GetGfxPath("gfx/sgs/qimg_" + name) : GetQImgPath(name));
    // The picture is then not listed, so playTag finds nothing for the tag and goes on.
    if (!texture) return Common::Log("quiz bitmap not found 1: [qimg_" + name + "]");
    const auto line = story->lines.find(name);
    // A picture without a line in the story fills the whole board.
    const Rect rect = line == story->lines.end() ? Rect{0, 0, 1, 1} : inBoardSpace(line->second);
    if (!findPicture(name)) imagerects.push_back({name, texture, rect});
    // The cover goes up during setup, before the page's tags are played.
    if (name == "cover") qmain.display->SetBackground(texture, rect);
}

void QuizPlayer::addPiece(const Fields& setting) {
    const auto tapArea = setting.size() < 3 ? std::nullopt : parseRect(setting[2]);
    if (!tapArea) return Common::LogWarning("malformed tag:[S" + text::join(setting, "^"));
    // The same change that answerOf makes to an icon's name.
    const std::string name = text::replace(text::lower(setting[1]), "!", "_");
    std::vector<Rect>& tapAreas = highlightrects[name];
    tapAreas.push_back(inBoardSpace(*tapArea));
    // Further tags with this name only add tap areas; the picture was dealt with at the first.
    if (tapAreas.size() > 1) return;

    // On page 3, "cat" is looked up as "p3_cat", both as a file and in the story's lines.
    const std::string key = fmt::format("p{}_{}", pageindex, name);
    const TexturePtr texture = AB::Load<Texture>(GetQImgPath(key));
    const auto line = story->lines.find(key);
    if (!texture || line == story->lines.end()) return Common::LogError("   IMG was NOT added! Not found: " + name);
    imagerects.push_back({name, texture, inBoardSpace(line->second)});
}

void QuizPlayer::requestHighlight(const Fields& setting) {
    // Reset first, so that a bare or malformed tag ends the group before it.
    currenthighlight = -1;
    if (!CLICKMODE || setting.size() < 2) return;
    const int group = text::toInt(setting[1]).value_or(-1);
    if (group < 0 || group >= static_cast<int>(hlsounds.size()))
        return Common::LogWarning("malformed tag:[S" + text::join(setting, "^"));
    currenthighlight = group;
    // A tag without a clip keeps the one its group already has.
    if (setting.size() > 2 && !setting[2].empty()) hlsounds[group] = setting[2];
}

} // namespace blorvy
