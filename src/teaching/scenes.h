#pragma once

namespace blorvy {

/// "Workbook", and "Teaching", which shows the page of the current bucket game.
void addTeachingScenes();
/// Connects the pause and movie calls that lower layers make.
void connectTeachingHooks();

} // namespace blorvy
