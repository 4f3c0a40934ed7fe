#pragma once

#include "bake/sound/audio.h"
#include "bake/speech/markup.h"

namespace blorvy::bake {

struct FestivalSegment {
    std::string phone;
    std::string token; ///< the id of the token that it belongs to; "0" for a pause
    double end = 0;
};

struct FestivalResult {
    Audio audio;
    std::vector<FestivalSegment> segments;
};

/// Evaluates Scheme that yields a synthesised utterance, in the worker's own long-running Festival. For jobs only.
/// The process is shared with other jobs, so the expression must select its voice and undo any other setting.
FestivalResult runFestival(const std::string& expression);

struct FestivalText {
    std::string entries; ///< Scheme that teaches the lexicon the words that were given phones
    std::string text;    ///< safe inside a Scheme string
};
FestivalText festivalText(const std::vector<Token>& words);

} // namespace blorvy::bake
