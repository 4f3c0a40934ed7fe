#pragma once

namespace blorvy {

/// "LoadNewScene", with which the program starts, "StartScreen" and "LoaderScene". Add them before any other scene.
void addStartupScenes();

/// Connects the server session to the learner's model and to the start screen.
void connectSession();

} // namespace blorvy
