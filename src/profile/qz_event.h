#pragma once

namespace blorvy {

/// The type codes of server requests and of learning events. A comment gives the texts that `SendReport` takes.
struct QZevent {
    static constexpr int EVENT_LOGIN = 1;
    static constexpr int EVENT_REPORT = 2;
    static constexpr int EVENT_SAVEASSET = 3;
    static constexpr int EVENT_ENTERSMODULE = 4; ///< module
    static constexpr int EVENT_EXITSMODULE = 5;  ///< module, "QUIT" or "COMPLETED"
    static constexpr int EVENT_BEGINSCURRICULUM = 6;
    static constexpr int EVENT_MASTEREDCONTENT = 7; ///< item, "automastered" or ""
    static constexpr int EVENT_GOTCONTENT = 8;      ///< item, "1" or "0", the child's answer
    static constexpr int EVENT_EARNEDPOINTS = 9;    ///< points
    static constexpr int EVENT_EARNEDCOINS = 10;    ///< coins
    static constexpr int EVENT_SPENTCOINS = 11;     ///< price, catalog id
    static constexpr int EVENT_PLAYEDSTORY = 12;    ///< lesson
    static constexpr int EVENT_WATCHEDMOVIE = 13;   ///< name, kind, "1" when seen to its end
    static constexpr int EVENT_ASSESSED = 14;
    static constexpr int EVENT_CLIENTERROR = 15; ///< code, description, details
    static constexpr int EVENT_GETBLOB = 16;
    static constexpr int EVENT_ACTION_LOGIN = 17;
    static constexpr int EVENT_ACTION_LOGOUT = 18;
    static constexpr int EVENT_ACTION = 20;
    static constexpr int EVENT_PDREPORT = 21;
    static constexpr int EVENT_GOTWBCONTENT = 22; ///< word, "0" to "2", sound, "MASTERED" or ""
    static constexpr int EVENT_RELOGIN = 23;
    static constexpr int EVENT_ENDSCURRICULUM = 24;
    static constexpr int EVENT_CLICKEDWORD = 25;
    static constexpr int EVENT_BATCH = 26;
    static constexpr int EVENT_HAS_DIFFICULTY = 27; ///< content, what was tried
    static constexpr int EVENT_CHECK_VERSION = 28;
    static constexpr int EVENT_GET_REMEDIATION_LIST = 29;
    static constexpr int EVENT_GET_RECORDING = 30;
    static constexpr int EVENT_FILE_UPLOAD = 31;
    static constexpr int EVENT_GET_AVAILABLE_RECORDINGS = 32;
    static constexpr int EVENT_GET_DOWNLOAD_LINKS = 33;
    static constexpr int EVENT_FEEDBACK = 34;
    static constexpr int EVENT_INFO = 35; ///< free text
    static constexpr int EVENT_GET_HFW = 36;
    static constexpr int EVENT_POST_OFFLINE_DATA = 37;
    static constexpr int EVENT_CHECK_CONNECTION = 38;
    static constexpr int EVENT_EULA_ACCEPTED = 39;
    static constexpr int EVENT_CHANGEDLESSON = 40; ///< the previous level, lesson and mode
    static constexpr int EVENT_GET_BOOT_FILE = 100;
    static constexpr int EVENT_GET_CATALOG_FILE = 101;
    static constexpr int EVENT_LOGOUT = 102;
    static constexpr int EVENT_GETDEVICELOG = 103;
};

} // namespace blorvy
