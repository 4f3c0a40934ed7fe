#include "games/words/vocab_overlay/story_page.h"

#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "foundation/ui.h"
#include "games/words/vocab_overlay/machine.h"

#include <cctype>
#include <fmt/core.h>

namespace blorvy::vocab {
namespace {

constexpr Rect kBubble{24, 330, 592, 380}, kText{60, 356, 520, 280};
constexpr Color kRed = Color::hex(0xD90000);

/// Where the word stands in the line as a word of its own, whatever its letter case.
size_t findWord(const std::string& line, const std::string& word, size_t from) {
    const std::string lower = text::lower(line), wanted = text::lower(word);
    const auto continuesWord = [&](size_t at) {
        return at < lower.size() && (std::isalpha(static_cast<unsigned char>(lower[at])) || lower[at] == '\'');
    };
    size_t at = lower.find(wanted, from);
    while (at != std::string::npos && (continuesWord(at - 1) || continuesWord(at + wanted.size())))
        at = lower.find(wanted, at + 1);
    return at;
}

} // namespace

StoryPage::StoryPage() {
    book.mPhonemeMode = 4;
    book.Init(StoryFolders::GetStoryPath(), {0.0006f, 0.0006f});
}

bool StoryPage::open(const std::string& word) {
    const int pageNum = Curriculum::GetPageNum(word);
    if (book.GetPageText(pageNum).empty()) return false;
    mWord = word;
    bookPage = assets::texture(fmt::format("viru/{}/p{}", book.mStoryName, pageNum));
    book.SegmentationStopIndex = 0;
    book.SetPageTextForBook(pageNum, {-0.23f, -0.28f, 0.45f, 0.2f});

    std::vector<std::string> lines;
    const std::string marked = text::replace(book.ResolveMacro(book.GetPageText(pageNum)), "\"|", "|\"");
    for (const std::string& line : text::words(text::replace(marked, "_", "-"), '|'))
        if (const std::string trimmed = text::trim(line); !trimmed.empty()) lines.push_back(trimmed);
    sentence = text::join(lines, "\n");
    sentenceScale = 0;
    mOpening = true;
    return true;
}

void StoryPage::update() {
    book.mSfxPlayer.CheckPause();
    sentenceScale = lerp(sentenceScale, mOpening ? 1.f : 0.f, 8 * Time::delta());
    if (!mOpening && sentenceScale <= 0.002f) sentenceScale = 0;
    if (isBubbleOpen()) book.Execute(Time::delta());
}

void StoryPage::draw() const {
    gui::pictureFitted(Machine::kDisplay, bookPage);
    if (sentenceScale == 0) return;
    const gui::Scope scope;
    gui::scaleAround(Vec2(sentenceScale), {kScreenWidth / 2, 0.7f * kScreenHeight});
    gui::picture(kBubble, assets::texture("vocab/sentence"));
    if (isBubbleOpen()) drawSentence();
}

void StoryPage::drawSentence() const {
    const font::Layout layout =
        font::layout(sentence, {.size = 52, .anchor = Anchor::MiddleCenter, .wrap = true, .fit = true}, kText);
    for (const font::Line& line : layout.lines) {
        const auto write = [&](size_t from, size_t to, Color color) {
            if (from >= to) return;
            const float indent = font::width(line.text.substr(0, from), layout.size);
            gui::label(line.rect.moved(indent, 0), line.text.substr(from, to - from),
                       {.size = layout.size, .color = color});
        };
        size_t written = 0;
        for (size_t at; (at = findWord(line.text, mWord, written)) != std::string::npos; written = at + mWord.size()) {
            write(written, at, ui::kInk);
            write(at, at + mWord.size(), kRed);
        }
        write(written, line.text.size(), ui::kInk);
    }
}

} // namespace blorvy::vocab
