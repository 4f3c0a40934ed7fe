/*
 * Plays the pool like a child who listens: it reads what the floating boards show, goes back
 * through the heard clips for the latest one that names a target on a board, and taps that board
 * or another. Clips become tests of a board's text, the Fits functions, and an empty one means
 * that a clip asks for nothing. The play method drives this on its own, while scenarios call
 * isAsked and answer themselves, in that order, since answer needs boards afloat.
 */
#include "autoplay/pool/pool_player.h"

#include "coach/score_board.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy::autoplay {
namespace {

using Board = PoolPlayer::Board;
using Fits = std::function<bool(const std::string& shown)>;

constexpr int kMostGames = 3;

std::string shownOn(Node& board) {
    Node& print = board.require("print");
    // A print without a mesh of its own is named by its first child. Otherwise the picture's name
    // counts from after the colon: "set:cat" gives "cat", and a name without a colon is kept
    // whole, as npos + 1 is 0.
    if (!print.mesh) return print.children().at(0)->name;
    const TexturePtr& picture = print.materials.at(0).texture;
    return picture ? picture->name().substr(picture->name().find(':') + 1) : "";
}

/// What follows the prefix in the clip's name.
std::optional<std::string> itemOf(const Heard& clip, std::string_view prefix) {
    const size_t at = clip.path.find(prefix);
    if (at == clip.path.npos) return std::nullopt;
    // A clip ending in "lettersounds/c_a_long" gives "a" for the prefix "lettersounds/c_".
    return text::replace(clip.path.substr(at + prefix.size()), "_long", "");
}

Fits spelled(const std::string& item) {
    return [item](const std::string& shown) { return text::lower(shown) == text::lower(item); };
}

Fits sounding(const std::string& sound) {
    return [sound](const std::string& shown) {
        // Several spellings can share one sound, so a board fits if it shows any of them. The
        // sound must come in small letters, as only the table's side is lowered.
        return std::ranges::any_of(DataSet::Phonemes, [&](const auto& entry) {
            return text::lower(entry.second.PostFixSfx) == sound && spelled(entry.second.PostFixGfx)(shown);
        });
    };
}

Fits withSoft(char letter) {
    return [letter](const std::string& shown) {
        // "cent" fits c through "ce"; "tiger" is left out because its g is hard although "ge" is
        // in it.
        return shown != "tiger" && std::ranges::any_of("eiy", [&](char vowel) {
                   return text::contains(shown, std::string{letter, vowel});
               });
    };
}

/// The part that comes next in a word that is being built.
Fits nextPartOf(std::string word) {
    if (!DataSet::Words.contains(word)) word[0] = text::upper(word)[0];
    const auto parts = DataSet::getWord(word).Phonemes;
    const size_t index = Curriculum::The->Mode == "rhyme" ? 0 : ScoreBoard::textIndex;
    // The word is complete, so the empty function says that the clip asks for nothing more.
    if (index >= parts.size()) return nullptr;
    const auto known = DataSet::Phonemes.find(parts[index]);
    return spelled(known == DataSet::Phonemes.end() ? parts[index] : known->second.PostFixGfx);
}

/// What the clip asks for; nothing when it names no target.
Fits askedBy(const Heard& clip) {
    if (const auto number = itemOf(clip, "new_assessment_level8_")) return withSoft(*number == "1" ? 'c' : 'g');
    // These clips are sentences, and the target is the last word spoken: "Find the word cats."
    // gives "cats".
    if (itemOf(clip, "new_assessment_level1")) return spelled(text::replace(text::words(clip.words).back(), ".", ""));
    if (const auto letter = itemOf(clip, "letternames/c_")) return spelled(*letter);
    const bool isBuilding = Curriculum::The->Mode == "wordbuilding";
    // While a word is being built, a letter sound is no target; passing it over lets the search
    // reach the word itself.
    if (const auto sound = itemOf(clip, "lettersounds/c_"); sound && !isBuilding) return sounding(*sound);
    // Exactly one character must stand before "words_" in the name, as in "mwords_cat".
    if (const auto word = itemOf(clip, "words_"); word && clip.name().find("words_") == 1)
        return isBuilding || Curriculum::The->Mode == "rhyme" ? nextPartOf(*word) : spelled(*word);
    return nullptr;
}

std::optional<size_t> findRight(const Child& child, const std::vector<Board>& boards) {
    // The newest clip goes first, so an earlier question does not win over the present one; praise
    // and other clips that fit no board are passed over.
    for (auto clip = child.heard().rbegin(); clip != child.heard().rend(); ++clip) {
        const Fits fits = askedBy(*clip);
        for (size_t i = 0; fits && i < boards.size(); ++i)
            if (fits(boards[i].shown)) return i;
    }
    return std::nullopt;
}

const Plays kPool{{.scenes = {"assessment"}, .player = make<PoolPlayer>, .lesson = 3, .mode = Curriculum::ePhoneme}};

} // namespace

std::vector<Board> PoolPlayer::boards() {
    std::vector<Board> afloat;
    for (Node* node : scene::findTagged("letter"))
        if (node->visible) afloat.push_back({node, shownOn(*node)});
    return afloat;
}

bool PoolPlayer::isAsked(const Child& child) {
    // A pux that has bounced twice has been on the diving board since before the prompt began.
    const auto isBounce = [](const Heard& clip) { return clip.name() == "boing" && Time::real() - clip.start < 2.5; };
    const auto& heard = child.heard();
    // The size is tested before back(), which must not be called on an empty list.
    if (child.silence() < 0.6f || heard.size() < 3 || !isBounce(heard.back())) return false;
    const auto older =
        std::find_if(heard.rbegin() + 1, heard.rend(), [](const Heard& clip) { return clip.name() == "boing"; });
    return older != heard.rend() && isBounce(*older) && !IAFlags::IsWorking() && !boards().empty();
}

void PoolPlayer::answer(Child& child, bool right) {
    const std::vector<Board> afloat = boards();
    const auto known = findRight(child, afloat);
    if (!known) {
        std::string shown;
        for (const Board& board : afloat) shown += " " + board.shown;
        log::error("The player failed: nothing that the coach said fits a board of{}", shown);
    }
    const int count = static_cast<int>(afloat.size());
    // With three boards and the right one at 1, a pick of 0 or 1 leads to board 2 or 0, so a wrong
    // answer never lands on the right board. If no board is known to be right, counting starts
    // from board 0.
    const size_t index = (known.value_or(0) + (right ? 0 : 1 + child.pick(count - 1))) % count;
    child.tap(child.placeOf(*afloat[index].node));
    child.wait(0.3f);
}

void PoolPlayer::play(Child& child) {
    if (child.silence() < 0.6f) return;
    if (child.button("ok")) {
        child.snapshot("banner");
        child.tapButton("ok");
    } else if (child.button("play")) {
        child.snapshot(mGamesStarted == 0 ? "start" : "again");
        // The first three games are played; from the fourth on the child quits, or plays again if
        // there is no quit button to tap.
        if (++mGamesStarted <= kMostGames || !child.tapButton("quit")) child.tapButton("play");
        child.wait(0.5f);
    } else if (isAsked(child)) {
        child.snapshot("asked");
        // In these tests a right answer leads on to harder questions, so the child misses unless a
        // scenario has set answersRight, which overrides both this and the accuracy.
        const bool looksAhead = PoolFlags::IsPreLevelCheck || PuxMain::GetLesson() == 0;
        answer(child, answersRight ? answersRight() : !looksAhead && child.answersRight());
    }
}

} // namespace blorvy::autoplay
