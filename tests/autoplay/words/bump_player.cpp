/*
 * Plays the scene "MotionReading" by tapping, and works out the right answer from the clips heard
 * so far and the items on the screen. Each call of play picks one step by what is in view, from
 * the start board through blimps and crate to the falling ball. The wish to answer right or wrong
 * is kept over calls until a blimp is tapped, and the sound heard at the crate is kept for judging
 * the targets later.
 */
#include "autoplay/frame/player.h"
#include "curriculum/dataset.h"
#include "engine/text.h"

#include <algorithm>
#include <utility>

namespace blorvy::autoplay {
namespace {

using Text = const std::string&;

/// The letter, sound or word in the clip that last followed one of these prompts, in lower case.
std::string namedAfter(const Child& child, std::initializer_list<std::string_view> prompts) {
    // A prompt arms the search and only the first naming clip after it counts, while a later
    // prompt's name replaces an earlier one. "cwords_cat" gives "cat"; a name without an
    // underscore stays whole, since npos + 1 is 0.
    std::string named;
    bool listening = false;
    for (const Heard& clip : child.heard()) {
        const bool namesOne = text::contains(clip.path, "words_") || text::contains(clip.path, "letternames/");
        if (std::find(prompts.begin(), prompts.end(), clip.name()) != prompts.end()) listening = true;
        if (namesOne && std::exchange(listening, false)) named = clip.name().substr(clip.name().find('_') + 1);
    }
    return named;
}

/// The child knows how words are spelled and what letters say.
std::vector<const Word*> recordsOf(Text key) {
    // The key has to be in lower case already, or nothing matches. Spellings that differ only in
    // capitals each give a record.
    std::vector<const Word*> records;
    for (const auto& [spelling, record] : DataSet::Words)
        if (spelling.size() == key.size() && text::lower(spelling) == key) records.push_back(&record);
    return records;
}

// The blanks still shown tell which part is due. With Links "012", three blanks mean part 0 and
// two mean part 1; with "0012", part 0 is due at four blanks and part 1 at two. So a sound that
// occurs twice in a word is right only at its own turn.
bool isNextPart(const Child& child, Text word, Text item) {
    const auto& items = child.screen().items;
    const auto blanks = std::count_if(items.begin(), items.end(), [](const gui::Item& shown) {
        return shown.texture && shown.texture->name() == "bump/blank";
    });
    for (const Word* record : recordsOf(word))
        for (int part = 0; part < std::ssize(record->Phonemes); ++part)
            if (record->Phonemes[part] == item &&
                std::count_if(record->Links.begin(), record->Links.end(),
                              [part](char link) { return link - '0' >= part; }) == blanks)
                return true;
    return false;
}

/// Plays by tapping alone: first a blimp, if there are any, and then where the ball is to go.
class BumpPlayer final : public Player {
public:
    void play(Child& child) override {
        child.wait(0.1f);
        if (child.picture("gfx/pause_play")) return startGame(child);
        if (!child.buttons("blimp ").empty()) return chooseBlimp(child);
        if (child.picture("bump/crate_back")) return listenToCrate(child);
        const auto ball = child.picture("bump/ball");
        if (ball && ball->center().y > 200 && ball->center().y < 700) steer(child, ball->center());
    }

private:
    void startGame(Child& child) {
        if (child.silence() < 0.5f) return;
        child.snapshot(child.picture("board_n") ? "again" : "start");
        child.tapButton(child.picture("board_n") ? "quit" : "play");
        child.wait(1);
    }

    static std::string builtWord(const Child& child) { return namedAfter(child, {"new_scaff_rhyming_1"}); }
    /// The word whose first sound or sounds the rhyme asks for.
    static std::string rhymeWord(const Child& child) {
        return namedAfter(child, {"bounce_coach_inst_1", "bounce_coach_inst_1_blend"});
    }

    // A word being built decides first, then the first sound in the records under a key such as
    // "rhyme_cat", and last the letter that was asked for.
    static bool isRightBall(const Child& child, Text item) {
        if (const std::string word = builtWord(child); !word.empty()) return isNextPart(child, word, item);
        for (const Word* record : recordsOf("rhyme_" + rhymeWord(child)))
            if (record->Phonemes.front() == item) return true;
        return text::lower(item) == namedAfter(child, {"coach_find_the_letter"});
    }

    void chooseBlimp(Child& child) {
        if (child.silence() < 0.4f) return;
        // Drawn once and kept, because a call may end with no blimp in reach; a new draw each time
        // would let the answer flip while waiting.
        if (!mWantsRight) mWantsRight = child.answersRight();
        std::vector<gui::ButtonItem> blimps, fitting;
        for (const gui::ButtonItem& button : child.screen().buttons) {
            if (!button.name.starts_with("blimp ")) continue;
            blimps.push_back(button);
            if (isRightBall(child, button.name.substr(6)) == *mWantsRight) fitting.push_back(button);
        }
        for (const gui::ButtonItem& blimp : fitting.empty() ? blimps : fitting) {
            // Only centres from 150 to 490 are in reach, so a blimp at 500 is left for a later
            // call.
            if (std::abs(blimp.rect.center().x - 320) > 170) continue;
            child.snapshot("blimps");
            child.tap(blimp.rect.center());
            mWantsRight.reset();
            return;
        }
    }

    void listenToCrate(Child& child) {
        if (const Heard* sound = child.lastHeard("lettersounds/")) mSound = sound->name().substr(2);
        if (child.heard().back().name() != "bb_start_3") return;
        child.snapshot("crate");
        child.tap({320, 300});
    }

    bool isRightTarget(const Child& child, Text item) const {
        // A target that is a known phoneme is judged by the crate's sound if one was heard, and
        // otherwise by its name.
        if (const auto phoneme = DataSet::Phonemes.find(item); !mSound.empty() && phoneme != DataSet::Phonemes.end())
            return text::lower(phoneme->second.PostFixSfx) == mSound;
        return text::lower(item) == namedAfter(child, {"bounce_coach_inst_1", "bounce_coach_inst_1_blend",
                                                       "general-instruction-word", "general-instruction-name"});
    }

    void steer(Child& child, Vec2 ball) {
        std::optional<Vec2> goal;
        if (const auto gap = child.button("gap")) goal = gap->center();
        if (const auto arrow = child.picture("ui/icon_down"); arrow && !goal) goal = arrow->center();
        // In a rhyme the choice was made with the blimp.
        const bool wantsRight = !rhymeWord(child).empty() || child.answersRight();
        // The first target stands in when there is neither gap nor arrow. After that only a target
        // that fits the wish replaces the goal, and the last such one wins.
        for (const gui::ButtonItem& target : child.buttons("target "))
            if (!goal || isRightTarget(child, target.name.substr(7)) == wantsRight) goal = target.rect.center();
        if (!goal) return;
        child.snapshot("falling");
        child.tap(*goal);
        // Long enough for the throw to come down from that height.
        child.wait(ball.y > 560 ? 1.3f : 1.7f);
    }

    std::optional<bool> mWantsRight;
    std::string mSound;
};

const Plays kBump{{.scenes = {"MotionReading"}, .player = make<BumpPlayer>, .lesson = 3, .mode = 4}};

} // namespace
} // namespace blorvy::autoplay
