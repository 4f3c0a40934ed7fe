/*
 * Keeps encrypted recordings on the disk together with a list of those still to be uploaded, and
 * sends them one by one. UploadFile() lists a name; CheckUpload() picks the first listed one that
 * has not been refused and asks for its link; the answer leads to onRecordingLink(), which queues
 * the file itself, and later to onUploadAnswered(). session.uploadFilename names the recording
 * under way, so it must be cleared before CheckUpload() can start another. A recording has to be
 * stored before it is listed, since a listed name without a file makes the whole list count as
 * damaged.
 */
#include "server/recordings.h"

#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "server/encryption.h"
#include "server/offline_copy.h"
#include "server/request.h"
#include "server/session.h"
#include "server/state.h"

#include <algorithm>

namespace blorvy::server {
namespace {

/// A learner's id, "_" and a content id, with nothing that could lead out of the folder.
bool isUploadName(const std::string& name) {
    // Names come without an extension: "12_a-3" passes, while "12_a.wav" fails on its dot.
    const std::size_t separator = name.find('_');
    return separator != std::string::npos && text::toInt(name.substr(0, separator)) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::filesystem::path recordingFolder() {
    return files::dataFolder() / "recording";
}

std::set<std::string> storedRecordings() {
    std::set<std::string> names;
    std::error_code ignored;
    // With the error code, a missing folder gives an empty set and no exception.
    for (const auto& file : std::filesystem::directory_iterator(recordingFolder(), ignored))
        if (isUploadName(file.path().stem())) names.insert(file.path().stem());
    return names;
}

/// A damaged list may have named any stored recording, and sending one again does no harm.
std::vector<std::string> readUploadList() {
    const auto list = files::read(files::dataFolder() / kUploadListFile);
    if (!list) return {};
    const auto names = text::lines(*list);
    const auto stored = storedRecordings();
    if (!names.empty() && std::ranges::all_of(names, [&](const std::string& name) { return stored.contains(name); }))
        return names;
    log::warning("{} is damaged; all stored recordings are uploaded.", kUploadListFile);
    return {stored.begin(), stored.end()};
}

/// Says whether the list on the disk is the one given.
bool writeUploadList(const std::vector<std::string>& names) {
    // An empty list is kept as no file at all, because readUploadList() takes an empty file for a
    // damaged list and would bring back the stored recordings.
    if (!names.empty()) return files::write(files::dataFolder() / kUploadListFile, text::join(names, "\n"));
    deleteFile(kUploadListFile);
    return true;
}

void PopUpload() {
    auto names = readUploadList();
    // A name can be listed twice; one upload takes only its first entry off.
    if (const auto done = std::find(names.begin(), names.end(), session.uploadFilename); done != names.end())
        names.erase(done);
    writeUploadList(names);
    session.uploadFilename.clear();
    CheckUpload();
}

/// It may be another account's. It stays listed for a later sign-in, and does not hold up the others.
void passOverUpload() {
    log::warning("File was not uploaded!");
    session.refusedUploads.insert(std::exchange(session.uploadFilename, ""));
    CheckUpload();
}

} // namespace

void resumeUploads() {
    session.uploadFilename.clear();
    session.refusedUploads.clear();
    const auto names = readUploadList();
    // readUploadList() may have rebuilt a damaged list, so the result is written back. Without a
    // list file it is empty, and the loop below goes for all files in the folder.
    writeUploadList(names);
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(recordingFolder(), ignored))
        if (std::find(names.begin(), names.end(), file.path().stem().string()) == names.end())
            std::filesystem::remove(file.path(), ignored);
    CheckUpload();
}

void CheckUpload() {
    if (!Common::InternetAvailable() || !Duvazuz::isOnline || !session.uploadFilename.empty()) return;
    for (const std::string& name : readUploadList()) {
        if (session.refusedUploads.contains(name)) continue;
        session.uploadFilename = name;
        // Only the first "_" separates: "12_a_b" is learner 12 with the content "a_b".
        const std::size_t separator = name.find('_');
        return Duvazuz::SendReport(QZevent::EVENT_GET_RECORDING, name.substr(separator + 1), name.substr(0, separator));
    }
}

void onRecordingLink(const std::string& link) {
    if (!device::isWebAddress(link)) return passOverUpload();
    // An empty result stands for a bad name, an unreadable file or one that does not decrypt. The
    // name then leaves the list, unlike one that was refused, which stays for a later sign-in.
    std::string wav = Duvazuz::loadRecording(session.uploadFilename);
    if (wav.empty()) {
        log::warning("Recording read error: {}", session.uploadFilename);
        return PopUpload();
    }
    AddEvent(link, QZevent::EVENT_FILE_UPLOAD, std::move(wav));
}

void onUploadAnswered(bool uploaded) {
    if (uploaded)
        PopUpload();
    else
        passOverUpload();
}

} // namespace blorvy::server

namespace blorvy {

bool Duvazuz::storeRecording(Text name, Text wav) {
    return server::isUploadName(name) &&
           files::write(server::recordingFolder() / (name + ".wav"), EncryptionHelper::AES_Encrypt(wav));
}

std::string Duvazuz::loadRecording(Text name) {
    if (!server::isUploadName(name)) return "";
    const auto record = files::read(server::recordingFolder() / (name + ".wav"));
    return record ? EncryptionHelper::AES_Decrypt(*record).value_or("") : "";
}

bool Duvazuz::UploadFile(Text name) {
    if (!server::isUploadName(name)) {
        log::error("\"{}\" is no name for a recording", name);
        return false;
    }
    auto names = server::readUploadList();
    const bool listedBefore = std::ranges::find(names, name) != names.end();
    names.push_back(name);
    // When the write fails, a name that the list held before still counts as listed.
    const bool listed = server::writeUploadList(names) || listedBefore;
    server::CheckUpload();
    return listed;
}

} // namespace blorvy
