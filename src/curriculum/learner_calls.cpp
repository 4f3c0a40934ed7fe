#include "curriculum/learner_calls.h"

#include "curriculum/curriculum.h"
#include "curriculum/game_exit.h"
#include "curriculum/item_modes.h"
#include "flow/calls.h"

namespace blorvy {
namespace {

bool isStoryName(const std::string& name) {
    for (int lesson = 1; lesson < DataSet::maxLessonLevel1stgrd && !name.empty(); ++lesson)
        if (holds(Curriculum::GetDataSet(lesson).StoryProperNames, name)) return true;
    return false;
}

std::string phonemePictureName(const std::string& phoneme) {
    Curriculum::AddDataSets();
    return Curriculum::IsPhoneme(phoneme) ? DataSet::GetPostFixGfx(phoneme) : "";
}

} // namespace

void connectLearnerCalls() {
    calls::quitButtonExit.connect(leaveGame);
    calls::isName.connect(Word::isName);
    calls::isStoryName.connect(isStoryName);
    calls::phonemePictureName.connect(phonemePictureName);
}

} // namespace blorvy
