/*
 * Turns the index of the sung word into a chunk of text that moves in while the earlier one moves
 * out. There are two ways in: begin and SayLyrics make chunks as words are sung, whereas AddLine
 * makes them beforehand and _SayLyrics moves them in. UpdateLyrics and DrawLyrics run over all
 * chunks in either case.
 */
#include "games/rescue_dance/dance/lyric_board.h"

#include "engine/clock.h"
#include "engine/text.h"
#include "games/rescue_dance/dance/word_strings.h"

#include <algorithm>

namespace blorvy::dance {
namespace {

const TextStyle font2{.size = 58, .color = kWhite, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true};

} // namespace

void LyricBoard::begin(std::string text) {
    discoLyrics = std::move(text);
    lyrics.clear();
    chunkIndex = 0;
}

void LyricBoard::SayLyrics(int idx) {
    const std::string word = ts::getWord(discoLyrics, idx);
    if (isStorySong && text::contains(word, "|")) return showPhraseOf(idx);
    // An unmarked word returns before anything is cleared, so the word on show stays until the
    // next marked one.
    if (word.find_first_of("'`/") != 0) return;

    const std::string shown = without(word, "'`:.,/!?");
    if (shown.empty()) return;
    if (word.front() == '/')
        AddChunk(Chunk::Type::WordWithFlea, shown, true);
    else
        AddChunk(Chunk::Type::Word, text::replace(shown, "_", " "), false);
}

void LyricBoard::showPhraseOf(int idx) {
    int wordsSoFar = 0;
    for (const std::string& phrase : text::words(discoLyrics, '|')) {
        // A phrase ends in a blank, which getWordCount counts as one more, empty word. In "Go up
        // |now we " the first phrase counts 3 - 1 = 2 and the second brings the sum to 4, so word
        // 2, "|now", finds "now we".
        wordsSoFar += ts::getWordCount(phrase) - 1;
        if (wordsSoFar <= idx) continue;
        // A piece that starts with "_" is a further syllable of the word before it.
        return AddChunk(Chunk::Type::Line, text::trim(text::replace(text::replace(phrase, " _", ""), "_", " ")), false);
    }
}

void LyricBoard::AddChunk(Chunk::Type t, std::string s, bool flea) {
    // Comes before MoveIn, or the new chunk would be sent off with the old ones.
    ClearLyrics();
    Chunk& chunk = lyrics.emplace_back();
    chunk.Init2(t, std::move(s));
    if (flea) chunk.fleaAnim = FleaAnim{fleaAnims};
    chunk.MoveIn();
}

void LyricBoard::ClearLyrics() {
    for (Chunk& chunk : lyrics)
        if (chunk.state == Chunk::State::SlidingIn || chunk.state == Chunk::State::Staying) chunk.MoveOut();
}

void LyricBoard::UpdateLyrics() {
    for (Chunk& chunk : lyrics) chunk.Update(Time::delta());
}

void LyricBoard::DrawLyrics() {
    for (Chunk& chunk : lyrics) chunk.Draw(font2);
}

// In a story song chunkIndex runs on from line to line; otherwise the count starts at 0 in each
// line.
void LyricBoard::AddLine(const std::string& line) {
    int wordsOfLine = 0;
    for (const std::string& piece : text::words(text::replace(line, "  ", " "), isStorySong ? '|' : ' ')) {
        if (piece == " " || piece == (isStorySong ? "\n" : "\\n")) continue;
        if (isStorySong)
            chunkIndex = lyrics.emplace_back().Init(Chunk::Type::Line, piece, chunkIndex);
        else
            lyrics.emplace_back().Init(Chunk::Type::Word, piece, wordsOfLine++);
    }
}

void LyricBoard::_SayLyrics(int idx) {
    // A word inside a phrase matches no chunk; the search then gives the size of the list, and the
    // range check below leaves the board as it is.
    if (isStorySong) idx = static_cast<int>(std::ranges::find(lyrics, idx, &Chunk::idx) - lyrics.begin());
    if (idx < 0 || idx >= std::ssize(lyrics)) return;
    ClearLyrics();
    lyrics[idx].MoveIn();
}

} // namespace blorvy::dance
