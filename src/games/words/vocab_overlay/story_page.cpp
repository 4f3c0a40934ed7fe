/*
 * Fetches the book page a word stands on and shows it as a picture with a speech bubble that grows
 * open and shrinks away. A successful open() hands the page's text to the book viewer, cuts it
 * into lines and starts the growth. From then on update() eases sentenceScale, and draw() reads
 * that one number to choose between the picture alone, the moving bubble, and the bubble with its
 * lines.
 */
#include "games/words/vocab_overlay/story_page.h"

#include "coach/subtitle.h"
#include "curriculum/curriculum.h"
#include "curriculum/story_folders.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/text.h"
#include "foundation/text_writer.h"
#include "foundation/ui.h"
#include "games/words/vocab_overlay/machine.h"

#include <algorithm>
#include <fmt/core.h>

namespace blorvy::vocab {
namespace {

constexpr Rect kBubble{30, 330, 580, 380}, kText{90, 380, 450, 280};
constexpr float kLineSpacing = 50;
/// The letter table measures text in a style of this size.
constexpr float kTableSize = 30;
const TextStyle kSentence{.size = 44};

/// Whether the word stands in the line as a word of its own, also with a capital.
bool holdsWord(const std::string& line, const std::string& word) {
    // Marks go out before the split, so "Cat." gives "Cat" and matches "cat" once lowered. Only
    // the token is lowered, so a word with a capital needs that same spelling in the line.
    std::string bare = line;
    for (const char* mark : {".", "?", "!", ",", "-", ";"}) bare = text::replace(bare, mark, "");
    return std::ranges::any_of(text::split(bare, ' '),
                               [&](const std::string& part) { return part == word || text::lower(part) == word; });
}

// The table's width is brought to the size the bubble writes in: 300 units at size 30 become 440
// at size 44.
float widthOf(const std::string& line) {
    return TextWriter::GetLineWidth(line, TextWriter::GetFontScale()) * kSentence.size / kTableSize;
}

} // namespace

StoryPage::StoryPage() {
    book.mPhonemeMode = 4;
    book.Init(StoryFolders::GetStoryPath(), {0.0006f, 0.0006f});
}

bool StoryPage::open(const std::string& word) {
    const int pageNum = Curriculum::GetPageNum(word);
    // A word without page text leaves before anything is set here, so the page shown before stays.
    if (book.GetPageText(pageNum).empty()) return false;
    mWord = word;
    bookPage = assets::texture(fmt::format("viru/{}/p{}", book.mStoryName, pageNum));
    book.SegmentationStopIndex = 0;
    book.SetPageTextForBook(pageNum, {-0.23f, -0.28f, 0.45f, 0.2f});

    std::vector<std::string> lines;
    // A quote mark just before a bar goes to the line after it: said "|Come in" splits into said
    // and "Come in".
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
    // Each step covers a share of the way that is left, so closing would only creep towards 0. The
    // snap below makes the exact test in draw() come true.
    sentenceScale = lerp(sentenceScale, mOpening ? 1.f : 0.f, 8 * Time::delta());
    if (!mOpening && sentenceScale <= 0.002f) sentenceScale = 0;
    if (isBubbleOpen()) book.Execute(Time::delta());
}

void StoryPage::draw() const {
    Subtitle::keepClear(Machine::kDisplay);
    gui::pictureFitted(Machine::kDisplay, bookPage);
    if (sentenceScale == 0) return;
    {
        const gui::Scope scope;
        gui::scaleAround(Vec2(sentenceScale), {kScreenWidth / 2, 0.7f * kScreenHeight});
        gui::picture(kBubble, assets::texture("vocab/sentence"));
    }
    // The lines are written at their own size once the bubble is nearly open.
    if (isBubbleOpen()) drawSentence();
}

std::vector<SentenceLine> layOutSentence(const std::string& sentence, const std::string& word) {
    const std::vector<std::string> lines = text::split(sentence, '\n');
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, widthOf(line));
    // Few lines start lower, so that they stand in the middle of the bubble.
    const int count = static_cast<int>(lines.size()), offset = count <= 2 ? 2 : count == 3 ? 1 : 0;
    // One cut to three quarters serves all lines, so lines up to 600 units wide come down to the
    // 450 of the text area.
    const float scale = TextWriter::GetFontScale() * (kText.width < widest ? 0.75f : 1);
    std::vector<SentenceLine> laidOut;
    for (int j = 0; j < count; ++j) {
        const std::string& line = lines[j];
        laidOut.push_back(
            {line,
             holdsWord(line, word) ? word : "",
             {kText.x, kText.y + kLineSpacing * static_cast<float>(j + offset), widthOf(line) + 200, kText.height},
             scale});
    }
    return laidOut;
}

void StoryPage::drawSentence() const {
    for (const SentenceLine& line : layOutSentence(sentence, mWord))
        TextWriter::WriteForWordPop(line.rect, line.text, line.marked, line.scale, TextWriter::ALIGN_LEFT, kBlack,
                                    kSentence);
}

} // namespace blorvy::vocab
