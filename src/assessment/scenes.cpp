/*
 * Registers the scenes of this area and connects its handlers to hooks of other modules, so that
 * those need not name Pool or Remediation. The lambda hands Pool::build the function
 * TestFlow::choose.
 */
#include "assessment/scenes.h"

#include "assessment/remediation.h"
#include "assessment/remediation_scene.h"
#include "assessment/test_flow.h"
#include "engine/scene.h"
#include "flow/calls.h"
#include "games/pool/round_pool.h"
#include "server/session.h"

namespace blorvy {

void addAssessmentScenes() {
    scene::add("assessment", [] { Pool::build(TestFlow::choose); });
    scene::add("poolnew", PoolNew::build);
    scene::add("remediation", remediationmain::build);
}

void connectAssessment() {
    calls::resetVocabExam.connect(Pool::ResetVocabExam);
    SessionHooks::remediationList.connect(Remediation::OnRemediationList);
}

} // namespace blorvy
