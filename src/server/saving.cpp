/*
 * Carries the selected learner's profile between the in-memory store, the account server and the
 * blob files on this device. A fetched blob goes through a choice between the server's copy and
 * this device's own, and only then fills the store. Changes go back by a timer: when it runs out,
 * the profile is dumped, compared with the last known text, written to disk and queued as a
 * request. The server's acceptance then moves both baselines in the session, the blob it holds and
 * the text that later dumps are compared with. So a profile has to be read or created before a
 * save can mean anything.
 */
#include "server/saving.h"

#include "buckets/bucket_data.h"
#include "curriculum/curriculum.h"
#include "engine/log.h"
#include "engine/text.h"
#include "profile/answer_count.h"
#include "profile/escaping.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/offline_copy.h"
#include "server/request.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/envelope.h"
#include "wire/packed_blob.h"

#include <nlohmann/json.hpp>

namespace blorvy::server {
namespace {

using wire::Json;

constexpr int kSaveAfterChange = 3;
constexpr int kNewProfileVersion = 20100610;
constexpr int kFirstMidYearOrder = 3, kLastLevel = 12;

// With no learner selected, the result carries just the current id, and its other fields keep
// their defaults. It is a copy, so later changes to the selection do not reach it.
PuxData selectedLearner() {
    return PlayerData::selectedPuxData.value_or(PuxData{.avatarID = PlayerData::GetPuxID()});
}

bool refuseBlob() {
    Duvazuz::lastError = "Error: Invalid account data.";
    log::warning("{}", Duvazuz::lastError);
    return false;
}

// Tells the start screen through the two flags, not through an error text, which is why lastError
// is emptied. By now the store already holds this learner's profile.
bool refuseLesson(int learner) {
    log::info("Lesson > 69, exiting with message.");
    LoginState::lessonNotSupported = true;
    LoginState::lessonNotSupportedPuxId = learner;
    Duvazuz::lastError.clear();
    return false;
}

void takeAssessmentOrders(const PuxData& learner) {
    const std::string drilldown = Prefs::GetString("drilldown");
    // Once an order has set "drilldown" to "0", this is false, so reading the same order again
    // does not start it over.
    const bool isFree = drilldown.empty() || (drilldown == "2" && PuxMain::GetBucketLevel() == -1);
    if (learner.changeAssess >= 1 && isFree) {
        // With changeAssess at 3 this stores "1"; with 1 or 2 it stores "".
        Prefs::SetString("midyearassess", learner.changeAssess >= kFirstMidYearOrder ? "1" : "");
        Prefs::SetString("assessalleoy", "");
        Prefs::SetString("drilldown", "0");
    }
    // Comes second on purpose: when both orders are present, this clears the "drilldown" that the
    // block above has just set to "0". An eoyAssess of 12 is still taken, 13 is ignored.
    if (learner.eoyAssess >= 1 && learner.eoyAssess <= kLastLevel) {
        for (const char* key : {"assessalleoy", "drilldown", "assesslevelsave"}) Prefs::SetString(key, "");
        Prefs::SetString("eoystartlevel", std::to_string(learner.eoyAssess));
    }
}

/// -1 for a damaged blob, which can never stand in for another; a clock set far ahead outranks no real work.
double saveTimeOf(const std::string& blob) {
    // The current time has to come from the same local clock that sendSave stamps its blobs with,
    // or the two could not be compared.
    return wire::trustedSaveTime(blob, static_cast<double>(Duvazuz::GetNewTimeStamp()));
}

/// What the server was last known to hold of the selected learner.
std::string referenceOnThisDevice() {
    // A file that belongs to another learner counts as no file, and both give "".
    const auto reference = readBlobFile(kReferenceBlobFile);
    return reference && reference->learner == PlayerData::GetPuxID() ? reference->blob : "";
}

/// The selected learner's latest whole copy on this device, for when the one at hand is damaged.
std::optional<BlobFile> ownCopy() {
    const int learner = PlayerData::GetPuxID();
    // The order is the preference: the last save first, the server's old copy last. An empty blob
    // is passed over because it stands for a new learner and holds no work.
    for (const std::string& name : {kSavedBlobFile, unsentBlobFile(learner), kReferenceBlobFile}) {
        const auto copy = readBlobFile(name);
        if (copy && copy->learner == learner && !copy->blob.empty() && !isDamagedBlob(copy->blob, name)) return copy;
    }
    return std::nullopt;
}

bool bearsName(const std::string& blob, const std::string& name) {
    IOList parsed;
    Braced::parseTo(parsed, wire::Inflate(blob).value_or(""));
    // The second word of the leaf is the encoded name. A leaf without one matches nobody.
    const auto field = text::split(parsed.section("escdata").leaf("puxName"), ' ');
    return field.size() > 1 && escaping::decodeWord(field[1]) == name;
}

/// The selected learner's save that should stand in place of the server's, if this device has one.
std::optional<std::string> newerOnThisDevice(const std::string& serverBlob) {
    const int learner = PlayerData::GetPuxID();
    const auto reference = readBlobFile(kReferenceBlobFile);
    const bool hasReference = reference && reference->learner == learner;
    // Then the order is known, whatever has been done to the clock.
    const bool continuesServerBlob = setUnsentBlobAside() && hasReference && reference->blob == serverBlob;

    const auto unsent = readBlobFile(unsentBlobFile(learner));
    const double unsentTime = unsent ? saveTimeOf(unsent->blob) : -1;
    // Say the unsent save is stamped 500 and the server's 800: by time it loses, but it wins if
    // the server still holds the very blob it was built on. Equal times favour this device, and a
    // damaged save, at -1, never wins.
    if (unsentTime >= 0 && (continuesServerBlob || unsentTime >= saveTimeOf(serverBlob))) return unsent->blob;
    // The server has lost its store. It may since have given the learner's id to a sibling.
    if (serverBlob.empty() && hasReference && !isDamagedBlob(reference->blob, kReferenceBlobFile) &&
        bearsName(reference->blob, selectedLearner().name))
        return reference->blob;
    return std::nullopt;
}

// An empty blob means that the learner has no profile yet, which is a success and not damage.
bool readOrCreate(const std::string& blob) {
    if (blob.empty()) InitNewPlayer();
    return blob.empty() || ReadBlob(blob);
}

void readOfflineProfile() {
    // A save made later in offline play can then still name the server copy it started from.
    session.savedOnServer = referenceOnThisDevice();
    auto saved = readBlobFile(kSavedBlobFile);
    if (saved && saved->learner == PlayerData::GetPuxID() && isDamagedBlob(saved->blob, kSavedBlobFile))
        saved = ownCopy();
    const bool isOwn = saved && saved->learner == PlayerData::GetPuxID();
    if (isOwn ? readOrCreate(saved->blob) : refuseBlob())
        OnLoginSuccess(false);
    else
        OnLoginFailure(nullptr);
}

void sendSave(const std::string& profileText) {
    const BlobFile save{PlayerData::GetPuxID(),
                        wire::packBlob(wire::addTimestamp(profileText, Duvazuz::GetNewTimeStamp())),
                        PlayerData::GetOutfit()};
    // Written before the request is queued, so that the work survives if the request never leaves.
    // A failed write sets copyIsBehind, which forces the next save even if nothing has changed.
    session.copyIsBehind = !writeBlobFile(kSavedBlobFile, save);

    Json body = {
        {"avatarId", save.learner}, {"token", GetTokenStr()}, {"avatarData", save.blob}, {"avatarOutfit", save.outfit}};
    const PuxData learner = selectedLearner();
    if (learner.changeAssess >= 1) body["changeAssess"] = learner.changeAssess;
    if (learner.eoyAssess >= 1) body["eoyAssess"] = learner.eoyAssess;
    if (session.savedOnServer) body["refAvatarData"] = *session.savedOnServer;
    // Has to run before AddEvent, or the new save would supersede itself.
    for (const auto& older : reqList)
        if (older->type == QZevent::EVENT_SAVEASSET) older->supersede();
    auto& request = AddEvent(Endpoints::accountUrl(Endpoints::setAs), QZevent::EVENT_SAVEASSET, wire::toText(body));
    // The text without its timestamp, because it is later compared with a fresh dump, which has
    // none. It can be set after AddEvent, even if that has sent the request, since the reply is
    // read at a later step.
    request.profileText = profileText;
    request.isInOfflineCopy = !session.copyIsBehind;

    // Stored ahead of SendBatchEvents, so that the report can go out with this batch.
    if (text::contains(Endpoints::serverURL, "qa."))
        Duvazuz::SendReport(QZevent::EVENT_INFO,
                            fmt::format("ASSET-SAVED-AS_LESSON_{}_MODE_{}", PuxMain::GetLesson(), PuxMain::GetModeI()));
    SendBatchEvents();
}

} // namespace

// All checks come before beginLearner, so a refused blob leaves the present profile as it was.
bool ReadOfflineBlob(const std::string& blob) {
    const auto inflated = wire::unpackBlob(blob);
    if (!inflated) return refuseBlob();
    const std::string profileText = wire::removeTimestamp(*inflated).text;
    IOList parsed;
    Braced::parseTo(parsed, profileText);
    // Starting from defaults here would soon save them over whatever the blob really is.
    if (parsed.section("tfdata").items.empty()) return refuseBlob();

    beginLearner(selectedLearner());
    PlayerData::ParseGlobalData(parsed);
    PlayerData::ParseEscData(parsed.section("escdata"));
    PlayerData::ParseTFData(parsed.section("tfdata"));
    PlayerData::ParseInventory(parsed.section("inventory"));
    PlayerData::ParseCurriculum(parsed.section("curriculum"));
    PlayerData::ParseProps(parsed.section("props"));
    // Becomes the baseline for SaveAssetNow: until something changes, there is nothing to send.
    session.lastLoadedUserAsset = profileText;
    session.saveAssetTimer = Duvazuz::GetNewTimeStamp() + SAVEASSET_DELAY;
    return true;
}

bool ReadBlob(const std::string& blob) {
    const PuxData learner = selectedLearner();
    if (!ReadOfflineBlob(blob)) return false;
    // A changedLesson other than 0 decides alone: with 5 the learner gets in even if "lvl_actual"
    // says 80.
    if ((learner.changedLesson != 0 ? learner.changedLesson : Prefs::GetInt("lvl_actual")) > kLastLesson)
        return refuseLesson(learner.avatarID);

    if (learner.changedLesson == 0) BucketData::debugFillProgress();
    // The id comes from the selection, whatever the blob said.
    PlayerData::avatarData["avatarId"] = learner.avatarID;
    AnswerCount::GetInstance().Parse();
    PlayerData::patchUserData();
    takeAssessmentOrders(learner);
    PlayerData::finishReading();
    // Set again, so that a save asked for during the steps above does not bring the deadline
    // forward.
    session.saveAssetTimer = Duvazuz::GetNewTimeStamp() + SAVEASSET_DELAY;
    return true;
}

void InitNewPlayer() {
    log::info("InitNewPlayer()");
    const PuxData learner = selectedLearner();
    beginLearner(learner);
    // Any gender but "F", an empty one included, is stored as 1.
    PlayerData::tfData = {{"version", kNewProfileVersion},
                          {"name", learner.name},
                          {"sex", learner.gender == "F" ? 2 : 1},
                          {"dogName", PlayerData::dogName},
                          {"dogType", 0},
                          {"dogColor", 1},
                          {"coin", 16},
                          {"lessonLevel", 0},
                          {"mode", 1},
                          {"targetPage", 4},
                          {"targetPageNum", 8},
                          {"bucketLevel", -1}};
    for (const char* key : {"rewardTime", "bucketGame", "bucketDataset", "bucketTransitionLesson"})
        PlayerData::tfData[key] = 0;
    for (const char* key : {"spokenName", "home", "quest_id", "quest_from", "quest_data", "quest_data2", "quest_state",
                            "quest_done", "bucketList"})
        PlayerData::tfData[key] = "";
    PlayerData::avatarData = {{"avatarId", learner.avatarID},   {"puxName", learner.name},
                              {"puxGender", learner.gender},    {"readingSelfAssessment", 1},
                              {"dogName", PlayerData::dogName}, {"dogType", 0}};
    PuxMain::AddDefaultSet();
    // Only starts the timer. The first upload waits until loginOK is set.
    Duvazuz::SaveAsset();
}

// Offline, the profile is read before this returns; online, the request is only queued and the
// profile comes with its reply.
void GetBlob() {
    if (!Duvazuz::isOnline) return readOfflineProfile();
    const Json body = {{"avatarId", PlayerData::GetPuxID()},
                       {"token", GetTokenStr()},
                       {"eventDetails", {{"content", LocaleSettings::CLIENT_VERSION + "_" + GetSystemInfo(true)}}}};
    AddEvent(Endpoints::accountUrl(Endpoints::getAs), QZevent::EVENT_GETBLOB, wire::toText(body));
}

bool takeFetchedProfile(const std::string& serverBlob) {
    const int learner = PlayerData::GetPuxID();
    // Play that goes on from the server's copy replaces it; from this device's own, it leaves the server's aside.
    const std::string reference = referenceOnThisDevice();
    session.savedOnServer = serverBlob;
    if (isDamagedBlob(serverBlob, "the server's reply")) {
        // Taken, it would be saved back with a checksum that makes the damage look whole.
        const auto own = ownCopy();
        if (!own) return refuseBlob();
        if (!ReadBlob(own->blob)) return false;
        // Reading has just made this text the baseline. Unless it is cleared, SaveAssetNow would
        // see no change and the server would keep its damaged copy.
        session.lastLoadedUserAsset.clear();
        Duvazuz::SaveAsset();
        return true;
    }
    const auto own = newerOnThisDevice(serverBlob);
    // Refers into own or serverBlob, so own has to live until the files below are written.
    const std::string& blob = own ? *own : serverBlob;

    if (!readOrCreate(blob)) return false;
    if (own) {
        // The save that follows then names the copy this work was built on, not the one just
        // fetched.
        session.savedOnServer = reference;
        session.lastLoadedUserAsset.clear();
        Duvazuz::SaveAsset();
    }
    const std::string outfit = PlayerData::GetOutfit();
    // Left beside the new reference, an old save would pass for unsent work.
    deleteFile(kSavedBlobFile);
    // The unsent save is deleted only after both writes succeed. If the first fails, the second is
    // not tried and the unsent save stays for the next sign-in.
    if (writeBlobFile(kReferenceBlobFile, {learner, serverBlob, outfit}) &&
        writeBlobFile(kSavedBlobFile, {learner, blob, outfit}))
        deleteFile(unsentBlobFile(learner));
    return true;
}

void offlineDataSendAsset() {
    const auto saved = readBlobFile(kSavedBlobFile);
    if (!saved) return;
    // The id is the one in the file, which need not be the selected learner's.
    const Json body = {
        {"avatarId", std::to_string(saved->learner)}, {"token", GetTokenStr()}, {"avatarData", saved->blob}};
    AddEvent(Endpoints::accountUrl(Endpoints::setAs), QZevent::EVENT_SAVEASSET, wire::toText(body));
}

// Takes the accepted blob from the request itself, since the profile may have changed while it was
// under way. Such changes still differ from the new baseline and go out with the next save.
void acknowledgeSave(const httprequest& save) {
    const Json body = wire::parseJson(save.data).value();
    const BlobFile accepted{static_cast<int>(wire::integerMember(body, "avatarId").value_or(0)),
                            body.value("avatarData", ""), body.value("avatarOutfit", "")};
    // An older save must not be uploaded over this one at the next start.
    if (session.copyIsBehind && !save.isInOfflineCopy) deleteFile(kSavedBlobFile);
    writeBlobFile(kReferenceBlobFile, accepted);
    session.savedOnServer = accepted.blob;
    session.lastLoadedUserAsset = save.profileText;
    // The orders have now reached the server. Until this point they force a save each time the
    // timer runs out.
    if (auto& learner = PlayerData::selectedPuxData) learner->changeAssess = learner->eoyAssess = 0;
}

} // namespace blorvy::server

namespace blorvy {

void Duvazuz::SaveAsset() {
    // Each call moves the deadline, so a burst of changes ends in one save: calls at 100 and 102
    // leave it at 105.
    server::session.saveAssetTimer = GetNewTimeStamp() + server::kSaveAfterChange;
}

void Duvazuz::SaveAssetNow() {
    // Set before the early return too, or runTimers would come back here at every step.
    server::session.saveAssetTimer = GetNewTimeStamp() + server::SAVEASSET_DELAY;
    // What was read without the table is not the learner's whole profile, and would replace it.
    if (const auto table = Curriculum::unusableTable()) {
        static std::string told;
        // Logs once for each change of table name, not at each attempt.
        if (std::exchange(told, *table) != *table)
            log::error("Progress is not saved, since the content file {} is missing, damaged or empty.", *table);
        return;
    }
    const PuxData learner = server::selectedLearner();
    const bool forced = learner.changeAssess >= 1 || learner.eoyAssess >= 1 || server::session.copyIsBehind;
    // Compared before the game time is stored, so that time passing is no reason to save.
    if (loginOK && (forced || PlayerData::DumpBraced() != server::session.lastLoadedUserAsset)) {
        Prefs::SetString("savedgametime", std::to_string(PlayerData::GetGameTime()));
        // Dumped a second time, so that the text sent includes the game time just stored.
        server::sendSave(PlayerData::DumpBraced());
    }
    server::session.saveAssetTimer = GetNewTimeStamp() + server::SAVEASSET_DELAY;
}

} // namespace blorvy
