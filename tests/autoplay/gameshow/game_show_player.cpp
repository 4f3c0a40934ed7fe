/*
 * Plays the quiz show from what is heard and drawn. The thinking music marks an open question;
 * `answerTaps` then takes the question's clip since the last jingle, reads the right answer from
 * the story's script and turns it into places to tap, right or wrong as the child decides. Between
 * questions the show's player taps a pink word once there has been silence for more than a second.
 * A second player picks a cover while the carousel is showing.
 */
#include "autoplay/gameshow/game_show_player.h"

#include "autoplay/frame/player.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/text.h"
#include "flow/flags.h"

#include <fmt/core.h>
#include <utility>

namespace blorvy::autoplay {
namespace {

constexpr const char *kQuestionJingle = "studio_sfx_question", *kThinkingMusic = "fmqs_shtolk_167";

/// The first of the host's story clips since the last question jingle.
std::string questionClip(const Child& child) {
    // The script names the clip without its prefix: `qsfx_qs_gs_hat_2` gives `qs_gs_hat_2`. Later
    // story clips do not replace it until the next jingle clears it.
    std::string clip;
    for (const Heard& heard : child.heard()) {
        if (text::contains(heard.path, kQuestionJingle)) clip.clear();
        if (clip.empty() && text::contains(heard.path, "qs_gs_")) clip = text::replace(heard.name(), "qsfx_", "");
    }
    return clip;
}

/// The label or name that the story marks as right for that question, on the page whose picture is showing.
std::string rightAnswer(const Child& child) {
    const std::string script = text::lower(assets::text(fmt::format("quizzes/{:02}", GameShowFlags::selectedStory)));
    const std::string clip = questionClip(child);
    for (const std::string& page : text::lines(script)) {
        // The carets on both sides keep `qs_gs_hat_1` from matching `qs_gs_hat_11`. The clip alone
        // does not settle the page: its picture must be showing too.
        const size_t line = page.find("^" + clip + "^"), picture = page.find("[g");
        if (line == page.npos ||
            !child.picture("qimg_" + page.substr(picture + 2, page.find(']', picture) - picture - 2)))
            continue;
        // A field of digits alone is a number's picture.
        for (const std::string& field : text::split(page.substr(line), '^'))
            if (field.starts_with('1') && !text::toInt(field)) return field.substr(1);
    }
    return "";
}

/// A point of the ringed thing that is as far as can be from the smaller ones around it.
Vec2 clearSpot(Rect thing, const std::vector<gui::Item>& rings) {
    Vec2 best = thing.center();
    float mostRoom = -1e9f;
    // Tries a grid of five by five that reaches 0.28 of the size to each side of the centre, which
    // is spot 12.
    for (int spot = 0; spot < 25; ++spot) {
        const Vec2 point = thing.center() + thing.size() * Vec2(spot % 5 - 2, spot / 5 - 2) * 0.14f;
        float room = 40;
        for (const gui::Item& ring : rings) {
            // The thing's own entry ends the comparison, so only rings listed before it count.
            if (ring.screenRect() == thing) break;
            // The distance beyond the ring's edge on each axis: a point 50 right of and 10 below
            // the centre of a ring of 60 by 60 gives (20, -20), so the room is 20.
            const Vec2 outside = glm::abs(point - ring.screenRect().center()) - ring.screenRect().size() / 2.f;
            room = std::min(room, std::max(outside.x, outside.y));
        }
        // Among spots that have the full 40 of room, the one nearest the centre wins.
        room -= 0.05f * glm::distance(point, thing.center());
        if (room < mostRoom) continue;
        mostRoom = room;
        best = point;
    }
    return best;
}

class GameShowPlayer final : public Player {
public:
    void play(Child& child) override {
        if (isAnswerAwaited(child))
            answer(child);
        else if (child.silence() > 1)
            tapPinkWord(child);
    }

private:
    void answer(Child& child) {
        const double asked = child.lastHeard(kThinkingMusic)->start;
        // The music's start time tells the questions apart, so each is answered once, however
        // often `play` is called while it stays open.
        if (asked == mAnswered) return;
        mAnswered = asked;
        child.snapshot(fmt::format("question{}", ++mQuestions));
        child.wait(1);
        for (Vec2 place : answerTaps(child, child.answersRight())) {
            child.tap(place);
            child.wait(0.3f);
        }
        child.wait(0.5f);
    }

    static void tapPinkWord(Child& child) {
        for (const draw::Quad& quad : draw::recordedQuads()) {
            const bool isPink = quad.color.r > 0.6f && quad.color.g < 0.2f;
            if (!isPink || !quad.texture || !quad.texture->name().starts_with("text:")) continue;
            child.snapshot("words");
            child.tap(child.placeOf((quad.corners[0] + quad.corners[2]) / 2.f));
            return child.wait(0.6f);
        }
    }

    double mAnswered = -1;
    int mQuestions = 0;
};

/// Slides the covers along once, and takes the one in the middle.
class CarouselPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.5f);
        // `exchange` gives the old value, so only the first turn slides the row and later ones
        // tap.
        if (!std::exchange(mHasLooked, true)) {
            child.snapshot("carousel");
            child.drag({{520, 480}, {220, 480}}, 0.3f);
            return child.wait(1);
        }
        child.tap({250.f + 70 * child.pick(3), 480});
    }

private:
    bool mHasLooked = false;
};

void makeShowDue() {
    const auto stories = Curriculum::GetSGSStories();
    if (!stories.empty()) GameShowFlags::selectedStory = stories[0];
}

// A run that names this scene without a lesson takes lesson 5 from here, which the saved records
// of the tests count on.
const Plays kGameShow{{.scenes = {"GameShow"},
                       .player = make<GameShowPlayer>,
                       .lesson = 5,
                       .mode = Curriculum::eStoryGameShow,
                       .prepare = makeShowDue}};
const PlaysOverlay kCarousel{{.isShowing = [](const Child& child) { return child.picture("select_story").has_value(); },
                              .player = make<CarouselPlayer>}};

} // namespace

bool isAnswerAwaited(const Child& child) {
    const Heard *music = child.lastHeard(kThinkingMusic), *verdict = child.lastHeard("studio_sfx_answer");
    // A verdict on an earlier question does not close the present one, whose music started later.
    return music && !(verdict && verdict->start > music->start);
}

std::vector<Vec2> answerTaps(const Child& child, bool rightly) {
    const std::string right = rightAnswer(child);
    for (const gui::ButtonItem& tile : child.buttons("answer "))
        if ((tile.name == "answer " + right) == rightly) return {tile.rect.center()};
    // Reached with a wrong answer wanted and no wrong tile on offer: a tile is tapped all the
    // same.
    if (const auto tile = child.button("answer "); tile && !rightly) return {tile->center()};

    std::vector<gui::Item> rings;
    for (const gui::Item& item : child.screen().items)
        if (item.texture && text::contains(item.texture->name(), "/qimg_p")) rings.push_back(item);
    std::vector<Vec2> taps;
    // The added underscore lets the end of a name match too: for `tree`, `_xtree` matches and
    // `_xtrees` does not. Each ring that fits gets its own tap, as a count needs.
    for (const gui::Item& ring : rings)
        if (text::contains(ring.texture->name() + "_", "_x" + right + "_") == rightly)
            taps.push_back(clearSpot(ring.screenRect(), rings));
    return taps;
}

} // namespace blorvy::autoplay
