/*
 * Binds calls that other parts of the program make to the functions here that answer them.
 */
#include "curriculum/learner_calls.h"

#include "curriculum/curriculum.h"
#include "curriculum/game_exit.h"
#include "flow/calls.h"

namespace blorvy {
namespace {

std::string phonemePictureName(const std::string& phoneme) {
    // The data sets are added before the lookup; a text that is no phoneme gives an empty name.
    Curriculum::AddDataSets();
    return Curriculum::IsPhoneme(phoneme) ? DataSet::GetPostFixGfx(phoneme) : "";
}

} // namespace

void connectLearnerCalls() {
    calls::quitButtonExit.connect(leaveGame);
    calls::isName.connect(Word::isName);
    calls::isStoryName.connect(Curriculum::IsProperName);
    calls::phonemePictureName.connect(phonemePictureName);
}

} // namespace blorvy
