#pragma once

#include "hub/film.h"

namespace blorvy {

/// The scene "movie_award": a medal for the pux and a biscuit for the dog, for each item earned since the last one.
/// However it ends, the items count as rewarded and the learner goes on to painting, the reward room or the next step.
class Award_triggers final : public Film {
public:
    Award_triggers();

private:
    /// The last award stays in view a moment before the learner goes on.
    void onLastFrame() override;
    void GreenButtonClicked() override { MovieOver2(); }

    void addPuxAward(int start, size_t index);
    void addDogAward(int start, size_t index);
    void SetupNextOneForPux(size_t index);
    void SetupNextOneForDog(size_t index);
    /// In place of any medal that hangs on that node.
    Node* hangMedal(const std::string& nodeName, const std::string& item, float size, const char* face) const;
    std::string GetSayAward(const std::string& item) const;
    std::string GetBarkAward(const std::string& item) const;
    void SetFleaAnim();
    void MovieOver2();

    std::string mWonMode;
    std::vector<std::string> mWonFull, mAlreadyWon;
    bool mHasLeft = false, mEnded = false;
};

} // namespace blorvy
