#pragma once

#include "games/rescue_dance/dance/chunk.h"

namespace blorvy::dance {

/// The karaoke. In the lyrics a word that starts with ' or ` is shown by itself and one that starts with / beside the
/// flea; in a story song a word with | begins a phrase that is shown whole. Every other word is only sung.
class LyricBoard {
public:
    std::string discoLyrics; ///< every word followed by one blank
    std::vector<Chunk> lyrics;
    std::vector<TexturePtr> fleaAnims;
    bool isStorySong = false;

    /// Empties the board for a new song.
    void begin(std::string text);
    /// Shows what the word that is being sung calls for.
    void SayLyrics(int idx);
    /// Sends whatever is shown off the screen.
    void ClearLyrics();
    void UpdateLyrics();
    void DrawLyrics();

    // For lyrics that are supplied line by line.
    void AddLine(const std::string& line);
    void AddLine2(const std::string& line) { discoLyrics += line + " "; }
    void _SayLyrics(int idx);

private:
    void showPhraseOf(int idx);
    void AddChunk(Chunk::Type t, std::string s, bool flea);

    int chunkIndex = 0;
};

} // namespace blorvy::dance
