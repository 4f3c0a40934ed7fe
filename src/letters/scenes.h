#pragma once

namespace blorvy {

/// "draw_letter" and "Paint".
void addLetterScenes();

/// Lets the score board's help button start the scene's letter overlay.
void connectLetterOverlay();

} // namespace blorvy
