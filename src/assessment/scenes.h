#pragma once

namespace blorvy {

/// "assessment", the pool for its games as well as for the tests; "poolnew"; and "remediation".
void addAssessmentScenes();
void connectAssessment();

} // namespace blorvy
