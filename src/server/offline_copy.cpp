/*
 * Keeps an encrypted copy of the login, the profile blob and the events on the device, and uploads
 * what the server has not seen. The saved blob is the learner's latest work and the reference blob
 * is what the server is known to hold; work is unsent while the two differ. offlineDataSync sends
 * login, blobs and events in one request, DeleteOfflineDataAsfterSync then clears the events and
 * brings the two blobs level, and endOfflineSync lifts the flags. Work that would be overwritten
 * is first renamed to a file of its own.
 */
#include "server/offline_copy.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/locale.h"
#include "server/encryption.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/request.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/encoding.h"
#include "wire/envelope.h"
#include "wire/packed_blob.h"

#include <nlohmann/json.hpp>

namespace blorvy::server {
namespace {

using wire::Json;

// Stands in the login file for an empty school pass; readSavedLogin turns it back.
const std::string kNoSchoolPass = "$empty";
// Also serves as a mark: endOfflineSync removes the message only if it is still this one.
const std::string kSyncMessage = "Synchronizing local data with server.";

bool exists(const std::string& name) {
    std::error_code ignored;
    // With an error code the call does not throw, and a path that cannot be examined counts as
    // missing.
    return std::filesystem::exists(files::dataFolder() / name, ignored);
}

/// Padded to `count` lines; nothing when the file is missing, damaged or more than one line short.
std::optional<std::vector<std::string>> readLines(const std::string& name, std::size_t count) {
    if (!exists(name)) return std::nullopt;
    auto lines = EncryptionHelper::DecryptTextFile(files::dataFolder() / name);
    // With a count of 4, three lines pass and get an empty fourth, while two are refused. Surplus
    // lines are cut off below.
    if (!lines || lines->size() + 1 < count) {
        log::warning("Could not load.\n{} is damaged, or comes from another installation.", name);
        return std::nullopt;
    }
    lines->resize(count);
    return lines;
}

/// The saved blob, when the server has not seen it. A damaged one is nobody's work, and the server would refuse it.
std::optional<BlobFile> unsentBlob() {
    const auto saved = readBlobFile(kSavedBlobFile), reference = readBlobFile(kReferenceBlobFile);
    // Both files must belong to the same learner, or comparing them would say nothing.
    if (!saved || !reference || saved->learner != reference->learner || isDamagedBlob(saved->blob, kSavedBlobFile))
        return std::nullopt;
    return text::lower(saved->blob) == text::lower(reference->blob) ? std::nullopt : saved;
}

// A school pass replaces e-mail and password, which are then sent empty; otherwise the stored
// digest serves as the password.
Json credentials(const SavedLogin& login) {
    if (login.schoolPass.empty()) return {{"email", withoutDemoMark(login.email)}, {"password", login.digest}};
    return {{"email", ""}, {"password", ""}, {"cleverlogin", login.schoolPass}};
}

/// A short stand-in for the e-mail that is fit for a file's name.
std::string accountOf(const SavedLogin& login) {
    return wire::sha256Hex(withoutDemoMark(login.email)).substr(0, 16);
}

std::string uploadUrl() {
    return text::replace(Endpoints::accountUrl(""), "/api/registration/", "/sync/registration/upload-offline-data/");
}

} // namespace

std::optional<SavedLogin> readSavedLogin() {
    const auto lines = readLines(kLoginFile, 4);
    if (!lines) return std::nullopt;
    const auto& line = *lines;
    return SavedLogin{line[0], line[1], line[2], line[3] == kNoSchoolPass ? "" : line[3]};
}

void writeSavedLogin(const SavedLogin& login) {
    // The blobs must not pass for the new account's: another server gives the same ids to other children.
    if (const auto before = readSavedLogin(); before && accountOf(*before) != accountOf(login)) {
        // Has to happen while the login file still names the old account, because unsentBlobFile
        // builds the name from it. Written later, the old learner's work would be filed under the
        // new account.
        setUnsentBlobAside();
        deleteFile(kSavedBlobFile);
        deleteFile(kReferenceBlobFile);
    }
    // A failed write is remembered in the session as a copy that lags behind.
    session.copyIsBehind = !EncryptionHelper::encryptTextFile(
        files::dataFolder() / kLoginFile,
        {login.email, login.digest, login.reply, login.schoolPass.empty() ? kNoSchoolPass : login.schoolPass});
}

std::optional<BlobFile> readBlobFile(const std::string& name) {
    const auto lines = readLines(name, 3);
    // The lines are learner id, blob and outfit. A first line that is not a number makes the whole
    // file unusable.
    const auto learner = lines ? text::toInt(lines->front()) : std::nullopt;
    if (!learner) return std::nullopt;
    return BlobFile{*learner, (*lines)[1], (*lines)[2]};
}

bool writeBlobFile(const std::string& name, const BlobFile& content) {
    return EncryptionHelper::encryptTextFile(files::dataFolder() / name,
                                             {std::to_string(content.learner), content.blob, content.outfit});
}

void deleteFile(const std::string& name) {
    std::error_code error;
    // A file that does not exist is no error for remove, so callers need not check first.
    std::filesystem::remove(files::dataFolder() / name, error);
    if (error) log::error("Could not delete.\n{}: {}", name, error.message());
}

bool isDamagedBlob(const std::string& blob, std::string_view from) {
    // An empty blob counts as absent, not as damaged.
    if (blob.empty() || wire::isIntactBlob(blob)) return false;
    log::warning("The profile in {} is damaged: it does not match its checksum and length.", from);
    return true;
}

// There is one such file for each learner of an account: learner 42 gets "unsentblobe_", the 16
// digits of the account and "_42.txt". Setting work aside again replaces the earlier file.
std::string unsentBlobFile(int learner) {
    return fmt::format("unsentblobe_{}_{}.txt", accountOf(readSavedLogin().value_or(SavedLogin{})), learner);
}

bool setUnsentBlobAside() {
    // False means that there was nothing to keep or that renaming failed. A reference of another
    // learner is treated like a missing one, so the work is kept in doubt. On success the saved
    // blob no longer exists under its old name.
    const auto saved = readBlobFile(kSavedBlobFile), reference = readBlobFile(kReferenceBlobFile);
    // Without its reference nobody knows whether the server has it.
    if (!saved || (reference && reference->learner == saved->learner && !unsentBlob())) return false;
    // Renaming needs no room on the disk.
    std::error_code error;
    std::filesystem::rename(files::dataFolder() / kSavedBlobFile, files::dataFolder() / unsentBlobFile(saved->learner),
                            error);
    if (error) log::error("Could not keep.\n{}: {}", kSavedBlobFile, error.message());
    return !error;
}

bool hasRoomToSave() {
    const auto probe = files::dataFolder() / ".room";
    // Room is tested by really writing 4096 bytes, which are removed again at once.
    const bool hasRoom = files::write(probe, std::string(4096, ' '));
    deleteFile(".room");
    return hasRoom;
}

bool offlineUserExists() {
    return exists(kLoginFile) && exists(kSavedBlobFile);
}

bool offlineDataExists() {
    return exists(kEventsFile) || unsentBlob();
}

void offlineDataSync() {
    const auto login = readSavedLogin();
    const auto reference = readBlobFile(kReferenceBlobFile);
    if (!login || !reference || (login->email.empty() && login->schoolPass.empty())) return;
    const auto unsent = unsentBlob();
    EventBatch events = GetSavedEvents();
    // The event file may exist and yet hold nothing readable. Its damaged lines are cleared here,
    // because offlineDataExists goes by the file alone and would keep reporting them.
    if (!unsent && events.json.empty()) return logEventClear(events.records);

    // Without unsent work the reference blob goes along unchanged, marked by isAvatarDataChanged =
    // 0 and without refAvatarData.
    const BlobFile& latest = unsent ? *unsent : *reference;
    Json body = credentials(*login);
    body["avatarId"] = reference->learner;
    body["avatarData"] = latest.blob;
    if (unsent) body["refAvatarData"] = reference->blob;
    // Parsed again so that the events are nested as an array and not as one long string.
    if (!events.json.empty()) body["savedEvents"] = Json::parse(events.json);
    body["avatarOutfit"] = latest.outfit;
    body["isAvatarDataChanged"] = unsent ? 1 : 0;

    log::info("Sending EVENT_POST_OFFLINE_DATA...");
    session.puxID = reference->learner;
    // While this is set, SendActionEvent starts no batch, which would send the same events a
    // second time.
    session.offlineDataSyncing = true;
    Duvazuz::isOnline = Common::InternetAvailable();
    // Why the last session ended is still to be read when the upload is over.
    if (LoginState::message.empty()) LoginState::message = Locale::Get(kSyncMessage);
    // The raw lines travel with the request so that just these can be cleared afterwards; events
    // added in the meantime stay.
    AddEvent(uploadUrl(), QZevent::EVENT_POST_OFFLINE_DATA, wire::toText(body)).eventRecords =
        std::move(events.records);
}

void endOfflineSync() {
    if (session.offlineDataSyncing) log::info("offlineDataSyncing cleared");
    session.offlineDataSyncing = session.reLoginInProgress = false;
    if (LoginState::message == Locale::Get(kSyncMessage)) LoginState::message.clear();
}

void DeleteOfflineDataAsfterSync(const std::vector<std::string>& eventRecords,
                                 const std::optional<std::string>& serverBlob) {
    logEventClear(eventRecords);
    const auto sent = unsentBlob();
    if (!sent) return;
    // No blob from the server, or the same one, means it now holds what was sent. Making that the
    // reference leaves both files equal, so nothing counts as unsent any more.
    if (!serverBlob || text::lower(*serverBlob) == text::lower(sent->blob)) {
        writeBlobFile(kReferenceBlobFile, *sent);
        return;
    }
    // Another device saved newer work. The next sign-in weighs ours against it again, as any that was set aside.
    log::info("The server holds newer work than this device's; it is kept aside.");
    const BlobFile held{sent->learner, *serverBlob, sent->outfit};
    // The order protects the learner's work: the server's blob is written only after ours has been
    // renamed, and the first step that fails stops the rest.
    if (setUnsentBlobAside() && writeBlobFile(kReferenceBlobFile, held)) writeBlobFile(kSavedBlobFile, held);
}

// The login file and any blobs that were set aside stay.
void DeleteOfflineData() {
    for (const std::string& name : {kEventsFile, kSavedBlobFile, kReferenceBlobFile, kUploadListFile}) deleteFile(name);
}

void migrateUnencryptedOfflineData() {
    const auto folder = files::dataFolder();
    if (const auto events = files::read(folder / "savedevents.txt")) {
        for (const std::string& event : text::lines(*events)) logEventAdd(event);
        deleteFile("savedevents.txt");
    }
    const std::pair<std::string, std::string> kCopies[] = {
        {"savedblob.txt", kSavedBlobFile}, {"savedrefblob.txt", kReferenceBlobFile}, {"savedlogin.txt", kLoginFile}};
    for (const auto& [plain, encrypted] : kCopies) {
        const auto content = files::read(folder / plain);
        // The plain file is deleted only once its encrypted copy is written, so after a failure it
        // is still there for another try. Carriage returns are dropped, or they would stick to the
        // end of each line.
        if (content &&
            EncryptionHelper::encryptTextFile(folder / encrypted, text::split(text::replace(*content, "\r", ""), '\n')))
            deleteFile(plain);
    }
}

} // namespace blorvy::server
