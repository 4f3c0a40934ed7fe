#pragma once

namespace blorvy {

/// "assessment": the pool, for its games as well as for the tests.
void addAssessmentScenes();
void connectAssessment();

} // namespace blorvy
