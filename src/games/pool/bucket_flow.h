#pragma once

#include "buckets/bucket_puzzle.h"
#include "games/pool/practice_flow.h"

namespace blorvy {

/// The pool as a skill bucket's game. Targets and choices come from the `BucketManager`, one dataset to a countdown.
class BucketFlow final : public PracticeFlow {
public:
    explicit BucketFlow(Pool& owner);

    /// The name of a mode that has items; "" for any other number.
    static std::string toType(int type);

    void onGui() override;
    void answerTapped(bool right) override;

private:
    bool isPractised() const override;
    std::string upcomingWord() const override;

    void restart();
    void replay();
    void generateTarget();
    void generate();
    void rightAnswer();
    void wrongAnswer();
    void complete();

    RoundTarget mCurrentTarget;
    BucketGameTarget CurrenTargetObject; ///< the right one of this round's choices
};

} // namespace blorvy
