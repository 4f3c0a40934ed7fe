#pragma once

#include "engine/http.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace blorvy::server {

inline constexpr int SAVEASSET_DELAY = 20, PRESENCE_DELAY = 20;
inline constexpr int kLastLesson = 69;

/// What the session's parts share, beside the members of `Duvazuz` that scenes read. Timers are on the session clock.
struct SessionState {
    // The account
    std::string passw;           ///< as typed; in memory only, for signing in again
    std::string cleverLoginPass; ///< never logged, and stored only encrypted
    bool hasLoginData = false;
    std::optional<std::string> token;
    std::string accountId;
    int puxID = 0; ///< the learner of the offline copy
    std::int64_t serverTimestamp = 0;
    double serverTimestampTakenAt = 0; ///< on the wall clock

    // What is under way
    bool versionChecked = false;
    bool accountRelogin = false;    ///< signing in again to show the learners
    bool reLoginInProgress = false; ///< renewing an expired session during play
    bool offlineDataSyncing = false;
    bool afterSleep = false;
    bool sendGetDeviceLogin = false;
    int sendGetDeviceLoginReqNum = 0;
    /// Transfers that must arrive even if the queue is emptied before their answers come.
    std::vector<http::TransferPtr> unheeded;
    double gateOpensAt = 0;   ///< in real time; until then only the probe is sent
    std::string probeFailure; ///< why the last probe had no answer, in the start screen's words; else empty

    // The profile
    std::string lastLoadedUserAsset; ///< the text that the server is known to hold
    bool copyIsBehind = false;       ///< the last save could not be written to the offline copy
    /// The packed profile that the server was last known to hold, from which this session's play goes on; each save
    /// names it, so that the server keeps aside what another device saved meanwhile. Nothing before one is read.
    std::optional<std::string> savedOnServer;
    /// Until then (on the session clock) the family is shown that another device's play was set aside.
    std::int64_t setAsideShownUntil = 0;

    // Recordings
    std::string uploadFilename;
    std::set<std::string> refusedUploads;

    // Timers
    std::int64_t saveAssetTimer = 0, presenceTimer = 0, internetCheckTimer = 0;
    std::int64_t lastSleepCheck = -1, AFKStartTime = -1;
    bool checkAFKEnabled = true;
    float fps = 0;
};

inline SessionState session;

} // namespace blorvy::server
