#pragma once

namespace blorvy {

/// "GameShow".
void addGameShowScenes();

} // namespace blorvy
