#include "assessment/scenes.h"

#include "assessment/remediation.h"
#include "assessment/test_flow.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "server/session.h"

namespace blorvy {

void addAssessmentScenes() {
    scene::add("assessment", [] { Pool::build(TestFlow::choose); });
}

void connectAssessment() {
    calls::resetVocabExam.connect(Pool::ResetVocabExam);
    SessionHooks::remediationList.connect(Remediation::OnRemediationList);
}

} // namespace blorvy
