#pragma once

namespace blorvy {

/// "dogrun", "Snowboard", "gokart_02", "bicyclegame" and "foursquare".
void addRaceScenes();

} // namespace blorvy
