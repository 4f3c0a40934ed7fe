#pragma once

#include <string>

/// The learner's profile on its way to and from the server and the offline copy.
namespace blorvy::server {

class httprequest;

/// Reads a packed blob as the selected learner's profile. False for a damaged one, and for a learner beyond the course.
bool ReadBlob(const std::string& blob);
/// Only fills the profile store, whatever the lesson; nothing is derived from it and no order is taken up.
bool ReadOfflineBlob(const std::string& blob);
/// Makes the selected learner's first profile.
void InitNewPlayer();

/// Asks the server for the selected learner's profile; offline, it reads the saved one and starts play.
void GetBlob();
/// Takes up the server's blob ("" for a new learner), or newer work on this device that never reached the server.
bool takeFetchedProfile(const std::string& serverBlob);
/// Sends the saved blob as an ordinary save.
void offlineDataSendAsset();
void acknowledgeSave(const httprequest& save);

} // namespace blorvy::server
