#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The encrypted copy of the last online session, with which its learner can play while the server is away, and the
/// upload of what was played so. File names are relative to the data folder.
namespace blorvy::server {

inline const std::string kLoginFile = "savedlogine.txt";
inline const std::string kSavedBlobFile = "savedblobe.txt";        ///< the latest save
inline const std::string kReferenceBlobFile = "savedrefblobe.txt"; ///< what the server is known to hold
inline const std::string kEventsFile = "savedeventse.txt";
inline const std::string kUploadListFile = "uploadlist.txt";

struct SavedLogin {
    std::string email, digest, reply;
    std::string schoolPass; ///< "" for an e-mail account
};
std::optional<SavedLogin> readSavedLogin();
void writeSavedLogin(const SavedLogin& login);

struct BlobFile {
    int learner = 0;
    std::string blob, outfit;
};
std::optional<BlobFile> readBlobFile(const std::string& name);
bool writeBlobFile(const std::string& name, const BlobFile& content);
void deleteFile(const std::string& name);
/// Logs, naming where it came from, a blob that does not match its checksum and length. An empty one is whole: it
/// stands for a learner of whom the server has nothing.
bool isDamagedBlob(const std::string& blob, std::string_view from);

/// Before the copy is replaced: work that the server may not have seen moves to its learner's own file. False when
/// there is none.
bool setUnsentBlobAside();
/// For a learner of the saved sign-in's account.
std::string unsentBlobFile(int learner);

/// Whether a file of a few kilobytes can be written to the data folder.
bool hasRoomToSave();

/// Somebody could sign in without the server.
bool offlineUserExists();
/// There are events or a profile that the server has not seen.
bool offlineDataExists();

/// Starts the upload, if it can; `session.offlineDataSyncing` is true until that has ended, either way.
void offlineDataSync();
void endOfflineSync();
/// The server has taken the saved blob and these events; or, when it names the blob that it holds, only the events,
/// and the saved blob is set aside beside its copy of that.
void DeleteOfflineDataAsfterSync(const std::vector<std::string>& eventRecords,
                                 const std::optional<std::string>& serverBlob = std::nullopt);
/// Discards the offline work. The saved sign-in stays.
void DeleteOfflineData();

/// Encrypts the copies that earlier versions kept as plain text.
void migrateUnencryptedOfflineData();

} // namespace blorvy::server
