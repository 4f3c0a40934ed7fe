#pragma once

#include "hub/film.h"

namespace blorvy::hub {

/// What a television show presents after its film.
struct Programme {
    std::vector<std::string> mAllPhoneme = {}; ///< letters in lessons 1 and 2, later sounds
    std::vector<std::string> mAllWords = {};
    /// Rhyming words come in families: before the word at each index the coach names the rime that they end with.
    std::vector<std::pair<size_t, std::string>> rimes = {};
    bool namesLetters = false; ///< `mAllPhoneme` holds letters
    float holdSeconds = 1.5f;  ///< the least that an item stays
    std::string closingLine = {};
    bool teaches = false; ///< the lesson's teaching pages follow
};

/// A film in the studio, after which the coach names letters, sounds and words as they fade in and out on the
/// television, which may then show the teaching pages. The arrow skips to the pages, and then past them.
class TvShow final : public Film {
public:
    TvShow(FilmScript film, Programme programme);

    /// The clip that announces so many words.
    static std::string wordsAnnouncement(size_t count);

    void update() override;

private:
    enum class State { Film, Start, FadeIn, Wait, FadeOut, Closing };

    void onLastFrame() override;
    void GreenButtonClicked() override;
    void enter(State state);
    bool isAtWord() const { return mItem >= mProgramme.mAllPhoneme.size(); }
    const std::string& item() const;
    void startItem();
    void sayItem() const;
    void ShowFade(float opacity) const;
    void finishShow();

    Programme mProgramme;
    State mMode = State::Film;
    size_t mItem = 0; ///< counts through the sounds and then the words
    float mFadeTimer = 0;
};

} // namespace blorvy::hub
