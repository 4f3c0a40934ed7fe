#pragma once

namespace blorvy {

/// Connects the calls of `flow/calls.h` that end in the profile and the course.
void connectLearnerCalls();

} // namespace blorvy
