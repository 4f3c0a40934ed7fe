/*
 * Lays out a quiz page as words, draws them and makes them jump at their times in the spoken clip.
 * init reads the mark-up into words and InitText measures them; from then on each update draws the
 * words while the page is visible and, while a clip runs, moves them by their time codes.
 * RenderText stores each word's displayPos, which CheckTapped later compares with a tap, so a page
 * has to be drawn before taps can hit it.
 */
#include "stories/quizdemo/quiz_demo_player.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/buttons.h"
#include "stories/quiz_markup.h"

#include <algorithm>
#include <utility>

namespace blorvy {
namespace {

constexpr float LINEY = 0.206f;
/// By the index of the last row; the last entry serves all longer pages.
const Vec2 fontScales[] = {{0.003f, 0.003f},    {0.0029f, 0.0027f},  {0.0027f, 0.0025f},  {0.0025f, 0.0023f},
                           {0.0022f, 0.002f},   {0.0018f, 0.0013f},  {0.00165f, 0.0012f}, {0.0016f, 0.00115f},
                           {0.0016f, 0.00115f}, {0.00155f, 0.0011f}, {0.0013f, 0.001f},   {0.0012f, 0.0009f},
                           {0.0012f, 0.0009f},  {0.0011f, 0.0008f}};

} // namespace

bool QDWord::IsClicked(Vec2 point) const {
    const Vec2 inside = point - displayPos;
    // displayPos is the upper left corner and y points up, so the word reaches from 0 down to
    // -height.
    return inside.x >= 0 && inside.x <= width && inside.y <= 0 && inside.y >= -height;
}

void QDWord::removeHighLight(int index) {
    if (index == -1 || index == HLindex) HLindex = -1;
}

void QuizDemoPlayer::onCreate() {
    mFont.Load("C_font_secunder", Vec2(0.00025f));
    mFont.SetColor(kWhite);
    if (const Node* origin = scene::find("fontPos")) mFont.SetTextMtx(compose(origin->position()));
    display_lefttop = scene::find("display_lefttop");
    display_rightbottom = scene::find("display_rightbottom");
}

void QuizDemoPlayer::clear() {
    stop();
    words.clear();
    sfxkeys.clear();
}

void QuizDemoPlayer::init(std::string_view page, std::string_view hl, int pageIndex, int lesson) {
    clear();
    visible = true;
    pageIdx = pageIndex;
    lessonIndex = lesson;

    // A running template: tags change it and each word copies it. Row, clip, alignment, voice and
    // tags go on to the following words; shifts, colour and underline are reset after one word.
    QDWord next;
    for (const std::string& segment : markup::segments(page)) {
        if (const auto tag = markup::tagOf(segment)) {
            if (tag->letter == 'T') sfxkeys[next.sfx = text::lower(tag->argument)] = next.idx;
            if (tag->letter == 'S') applySetting(tag->fields(), next);
            if (tag->letter != '$') continue;
            ++next.row;
            if (!words.empty()) words.back().spaceafter = 0;
            continue;
        }
        const markup::TimedWord word = markup::wordOf(segment);
        // Blanks belong to the word before them, also when they come as segments of their own: two
        // blanks between "cat" and "dog" give "cat" a spaceafter of 2. Blanks before the first
        // word are dropped.
        if (!words.empty()) words.back().spaceafter += word.blanks;
        if (word.text.empty()) continue;
        next.text = word.text;
        // Tenths of a second become milliseconds: {5} is 500. A word without a code gets -100, and
        // jump never lifts a word with a negative time.
        next.time = 100.f * word.tenths.value_or(-1);
        words.push_back(next);
        ++next.idx;
        next.yshift = next.xshift = 0;
        next.colorised = next.myunderline = false;
    }

    for (const std::string& entry : text::words(hl))
        if (const int index = text::toInt(entry).value_or(-1); index >= 0 && index < std::ssize(words))
            words[index].setHighLight(0);
    InitText();
}

void QuizDemoPlayer::applySetting(const std::vector<std::string>& fields, QDWord& next) {
    const std::string& key = fields[0];
    const auto field = [&](size_t index, const char* absent) { return index < fields.size() ? fields[index] : absent; };
    const int number = text::toInt(field(1, "")).value_or(0);
    if (key == "cw" || key == "ud") {
        next.colorised = key == "cw";
        next.myunderline = key == "ud";
    } else if (key == "shift") {
        next.xshift = number;
    } else if (key == "shifty") {
        next.yshift = static_cast<float>(number);
    } else if (key == "align") {
        next.align = field(1, "center");
    } else if (key == "hl") {
        currenthighlightcolor = field(2, "0");
        next.voiceName = field(3, "");
    } else if (key == "fonth") {
        if (!text::toInt(field(1, ""))) log::error("The quiz line's font height \"{}\" is no number", field(1, ""));
        // An unreadable height is 0 here and so becomes 12; a height of 16 gives a SPACE of 4.
        fontheight = std::max(number, 12);
        SPACE = fontheight / 8 + 2;
    } else if (key == "rowheight") {
        maxrowheight = number;
    } else if (key == "speakers") {
        speakers.assign(fields.begin() + 1, fields.end());
    } else if (key == "tags") {
        next.tags = fields.size() > 1 ? fields : std::vector<std::string>();
    }
}

void QuizDemoPlayer::InitText() {
    if (words.empty()) return;
    const int rows = words.back().row;
    if (mode >= 0 && mode <= 2) {
        // The table is indexed by the last row, from entry 0 in mode 0 but from entry 7 in modes 1
        // and 2, so that short pages there get no larger letters than eight rows do. Other modes
        // leave the font's scale alone.
        const Vec2 scale = fontScales[std::clamp<int>(rows, mode == 0 ? 0 : 7, std::size(fontScales) - 1)] * fontScale;
        mFont.SetScaleFull(scale.x, scale.y);
    }

    lineWidths.assign(rows + 1, 0);
    std::vector<bool> isLeft(rows + 1);
    for (QDWord& word : words) {
        float& used = lineWidths[word.row];
        word.x = used > 0 ? used + mFont.GetSpace() : 0;
        word.width = mFont.GetLineWidth(word.text);
        word.height = mFont.GetHeight();
        used = word.x + word.width;
        // The last word of a row decides its alignment.
        isLeft[word.row] = word.align == "left";
    }
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // RenderText starts a row at -0.47 of its width, so one common width gives all left-aligned
    // rows the same edge: with a widest row of 1 they start at -0.517, while a centred row of 0.6
    // starts at -0.282.
    for (int row = 0; row <= rows; ++row)
        if (isLeft[row]) lineWidths[row] = 1.1f * widest;
}

void QuizDemoPlayer::update() {
    if (visible) RenderText();
    if (isJumping() && !paused && !Common::IsPaused()) jump();
}

void QuizDemoPlayer::RenderText() {
    const float weight = mode == 2 ? 0.5f : 0.1f;
    Vec2 shift(0);
    int row = 0;
    for (QDWord& word : words) {
        // A horizontal shift moves the rest of its row, a vertical one the rest of the page.
        if (std::exchange(row, word.row) != word.row) shift.x = 0;
        shift += Vec2(word.xshift / 45.f, word.yshift * 0.02f);
        word.displayPos = {shift.x + word.x - 0.47f * lineWidths.at(row),
                           LINEY - (mFont.GetHeight() * row + (shift.y + word.y) * weight)};
        mFont.WriteLine(word.displayPos.x, word.displayPos.y, word.text);
    }
}

void QuizDemoPlayer::start(std::string_view sfx) {
    playedsfx = text::lower(sfx);
    mElapsed = 0;
}

void QuizDemoPlayer::jump() {
    mElapsed += 1000 * Time::delta();
    bool isPending = false;
    for (QDWord& word : words) {
        if (word.sfx != playedsfx) continue;
        // Falls from 1 at the word's time to 0 one BUZZTIME later. Above 1 the word is still to
        // come, which keeps the clip's jumping alive; below 1 the swing shrinks with it.
        const float left = (word.time + BUZZTIME - mElapsed) / BUZZTIME;
        const bool isUp = word.time >= 0 && left > 0 && left < 1;
        word.y = isUp ? left * std::sin(2 * kPi * std::sqrt(left)) * 0.5f * wordJumpMul : 0;
        isPending |= left > 0;
    }
    if (!isPending) stop();
}

Rect QuizDemoPlayer::GetRect(Rect part) const {
    const Camera* camera = Camera::main();
    if (!camera || !display_lefttop || !display_rightbottom) return {};
    const Vec2 corner = camera->worldToScreen(display_lefttop->position());
    const Vec2 size = Vec2(camera->worldToScreen(display_rightbottom->position())) - corner;
    return {corner.x + part.x * size.x, corner.y + part.y * size.y, part.width * size.x, part.height * size.y};
}

Vec2 QuizDemoPlayer::GetWordTapPos(Vec2 point) const {
    const Rect display = GetRect({0, 0, 1, 1});
    // Both axes are divided by the width, which keeps the proportions; a tap outside the display
    // gives (0, 0).
    return display.contains(flipY(point)) ? (flipY(point) - display.position()) / display.width : Vec2(0);
}

std::string QuizDemoPlayer::CheckTapped(Vec2 point) const {
    // Turns the place into the words' coordinates: across the display x runs from -0.45 to 0.45,
    // while y starts at 0.25 and falls.
    const Vec2 place = GetWordTapPos(point), inWords(0.9f * place.x - 0.45f, 0.25f - 0.6f * place.y);
    std::string tapped;
    for (const QDWord& word : words)
        if (word.IsClicked(inWords)) tapped = word.text;
    // Strips marks inside the word as well: "well-known!" becomes "wellknown".
    std::erase_if(tapped, [](char character) { return text::contains(".,?!- ", {&character, 1}); });
    return tapped;
}

void QuizDemoPlayer::playHighLighted(int index) const {
    if (index >= 0 && index < std::ssize(words)) sendToMainCamera(messageHandler, EVENT_WORD_SAYED);
}

void QuizDemoPlayer::voComplete() const {
    sendToMainCamera("QuizDemoPlayerFinished");
    sendToMainCamera(messageHandler, EVENT_WORD_SAYED);
}

bool QuizDemoPlayer::blinkHighLighted(int row, const std::vector<int>& groups) const {
    return std::any_of(words.begin(), words.end(), [&](const QDWord& word) {
        // Row -1 stands for every row.
        return (row == -1 || word.row == row) && Common::indexOfi(groups, word.HLindex) >= 0;
    });
}

void QuizDemoPlayer::removeHighLights(int index) {
    for (QDWord& word : words) word.removeHighLight(index);
}

} // namespace blorvy
