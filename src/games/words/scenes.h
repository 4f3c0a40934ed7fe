#pragma once

namespace blorvy {

/// Bump and bounce, the blimp, the word wall and the word pop.
void addWordGameScenes();

} // namespace blorvy
