#pragma once

#include <string>

namespace blorvy {

/// The build's identity, the active language and the feature switches. The boot document and the learner's own settings
/// change them; the server's addresses are kept with the session.
struct LocaleSettings {
    // The build and its package take the version from these two lines.
    static inline const std::string DISPLAYVERSION = "1.5";
    static inline const std::string VERSION = DISPLAYVERSION + ".312";
    static inline const std::string CLIENT_VERSION = "DORerirur1_" + VERSION;

    static inline std::string REGION = "NEW";
    static inline std::string LANGUAGE = "en"; ///< "en", "es" or "kr"
    static inline std::string ORIGINAL_LANGUAGE = "en";
    static inline std::string SUBTITLE_LANGUAGE = "en";
    /// The device's preference that keeps the `LANGUAGE` of the last learner to sign in, for the start screen.
    static inline const std::string LAST_LANGUAGE_KEY = "lastLanguage";

    static inline float soundVolume = 1;
    static inline float musicVolume = 1;
    static inline bool subtitlesEnabled = false; ///< subtitles may be switched on
    static inline bool showSubtitles = false;    ///< and the learner has done so
    static inline bool showSoundFiles = false;

    static inline bool wordWedgingEnabled = true;
    static inline bool optionsEnabled = true;
    static inline bool onlineModeEnabled = true;
    static inline bool tapOnRampsEnabled = true;
    static inline bool BumpAndBounceTapControlEnabled = true;
    static inline bool useScaleForm = true; ///< teaching films play as pages
    static inline bool autoPopulatingMasteredLetterSounds = false;
    static inline bool skipMasteredLetterSounds = false;
    static inline bool masteredPhonemesInLSMode = false;
    static inline bool animalRescueEnabled = true;

    /// Seconds of play after which a hero reward falls due; "L12" is for lessons 1 and 2.
    static inline int herosuittriggertime = 1800;
    static inline int herosuittriggertimeL12 = 900;
    static inline int rescuetriggertime = 2700;
    static inline int rescuetriggertimeL12 = 1800;
};

} // namespace blorvy
