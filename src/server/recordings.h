#pragma once

#include <string>

/// Uploads the child's recordings one at a time, in the order of the upload list.
namespace blorvy::server {

/// At sign-in: deletes the recordings that are not listed and starts on those that are.
void resumeUploads();
/// Asks for the link of the next recording, unless one is under way or the session is offline.
void CheckUpload();
void onRecordingLink(const std::string& link);
void onUploadAnswered(bool uploaded);

} // namespace blorvy::server
