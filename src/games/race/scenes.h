#pragma once

namespace blorvy {

/// "dogrun", "dogrun_classic", "Snowboard", "gokart_02", "bicyclegame" and "foursquare".
void addRaceScenes();

} // namespace blorvy
