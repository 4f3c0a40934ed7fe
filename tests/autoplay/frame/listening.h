#pragma once

#include "autoplay/frame/child.h"

#include <map>
#include <optional>
#include <set>

namespace blorvy::autoplay {

/// Listens as a teacher would, and notes every sentence that a teacher would correct: one cut short or run into the
/// next, a false pairing of opposites, a part of a word called a sound, a prompt that asks for a word in the
/// home language, a line said over and over, a welcome back to one who never left, a line in another language than
/// the learner's, a prompt after the time is up, a question on the screen that is never said, a blend called a
/// sound, a word said twice in a row in a list, a caption that leaves out the letter, word or title that its
/// sentence goes on to, a lesson page that explains again what the page before it has just explained, two lines said
/// at once, and a line or a title cut short with nothing said after it.
class Listening {
public:
    /// `opposites` holds each true pair of opposites, both ways round; `parts` the syllables, roots, beginnings and
    /// endings that are more than one sound; `captioned` the file names of the clips that have a caption, in lower
    /// case (none: captions are not listened for).
    Listening(std::set<std::pair<std::string, std::string>> opposites, std::set<std::string> parts,
              std::set<std::string> captioned = {});

    /// `lastTouch` is when the child last touched the screen or pressed a key: what a child cuts short is not a fault,
    /// also when its touch ends the scene, as a skip does.
    void beginScene(const std::string& title, double lastTouch = -1e9);
    /// `voice` plays the clip, as a source; null where it is not known.
    void add(const Heard& clip, double lastTouch, const void* voice = nullptr);
    /// What `voice` plays fell silent before its end.
    void cut(const void* voice, double at);
    /// What `voice` plays is silent until it goes on, as in a pause of the game.
    void pause(const void* voice) {
        std::erase_if(mVoices, [voice](const auto& playing) { return playing.first == voice; });
    }
    /// Closes the sentence that is under way.
    void finish(double lastTouch = -1e9);
    /// The game was quit and starts again: the sentence under way was cut by the quit, and a welcome is said anew.
    void restart() {
        mSentence.clear();
        mSaid.clear();
        mWelcomedBack = false;
        mTimeUpEnded.reset();
        mDialog.reset();
        mFirstSoundAsked.clear();
        mExplained.clear();
        mVoices.clear();
        mCuts.clear();
    }
    /// The language that a line is to be in, "en", "es" or "ko": the learner's once one has signed in, and the one that
    /// the screens speak while nobody has; "" where it cannot be told.
    void setLanguage(std::string language) { mLanguage = std::move(language); }
    /// A question to answer stands on the screen, with these words; "" once it is gone.
    void showDialog(const std::string& words, double at);

    /// One line for each kind of fault in each scene, with the first sentence in which it was heard.
    const std::vector<std::string>& faults() const { return mFaults; }
    /// The opposites that the baked teaching segments pair.
    static std::set<std::pair<std::string, std::string>> bakedOpposites();
    /// The parts of words that the baked word families list.
    static std::set<std::string> bakedParts();
    /// The clips that the baked captions of either language name.
    static std::set<std::string> bakedCaptions();

private:
    struct Fragment {
        std::string path, words;
        double start = 0, end = 0;
        double lastTouch = -1e9; ///< when it began
        std::string language;    ///< the learner's when it began, "" before sign-in
    };

    void close();
    void closeScene();
    void checkSentence(const std::vector<Fragment>& sentence);
    void checkRepeats(const std::string& path, const std::string& line, double at);
    void checkLanguage(const Fragment& fragment, const std::string& whole);
    void checkExplainedAgain(const Fragment& fragment);
    void checkAfterTimeUp(const Heard& clip, double lastTouch);
    /// Whether another voice still speaks as the clip starts.
    bool checkOverlap(const Heard& clip, const void* voice);
    /// `next` is when the next clip starts; none when the scene ends.
    void checkCuts(std::optional<double> next);
    void checkBlend(const std::vector<Fragment>& sentence, size_t i, const std::string& whole);
    void closeDialog();
    void checkSaidTwice(const std::vector<Fragment>& sentence);
    void checkCaptions(const std::vector<Fragment>& sentence);
    void note(const std::string& kind, const std::string& what);
    std::string textOf(const std::vector<Fragment>& fragments) const;

    std::set<std::pair<std::string, std::string>> mOpposites;
    std::set<std::string> mParts, mCaptioned;
    std::vector<Fragment> mSentence;
    double mLastEnd = -1, mLastTouch = -1e9;
    bool mTouchedDuring = false, mWelcomedBack = false;
    /// Whether a part of a word was heard as a piece of the word being built; the first line that spoke of a word's
    /// sounds, and the first sentence that called an ending of more than one sound a sound.
    bool mPartBuilt = false;
    std::string mSoundsOfWord, mEndingCalledSound;
    std::string mScene, mLanguage;
    /// When "Time is up!" ended, while no touch has come since to start the game again.
    std::optional<double> mTimeUpEnded;
    /// The sentence that asked for the first sound of a word, until the sound is given.
    std::string mFirstSoundAsked, mFirstSoundWord;
    struct Dialog {
        std::string words;
        double shown = 0;
        bool said = false;
    };
    std::optional<Dialog> mDialog;
    /// The clips with words that may still be heard, and the voice of each.
    std::vector<std::pair<const void*, Fragment>> mVoices;
    /// Clips that fell silent before their end, and when, until it is known whether another clip cut them.
    std::vector<std::pair<Fragment, double>> mCuts;
    std::map<std::string, std::vector<double>> mSaid;
    /// When each explanation of a lesson page in this scene was first said.
    std::map<std::string, double> mExplained;
    std::set<std::string> mKindsNoted;
    std::vector<std::string> mFaults;
};

} // namespace blorvy::autoplay
