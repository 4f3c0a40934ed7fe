#pragma once

#include <string>
#include <vector>

/// Learning events. They wait in an encrypted file, one a line, until the server has accepted a batch that held them.
namespace blorvy::server {

enum class Action { Online, Login, Logout };

/// A presence, login or logout event. The answer to a login is what fetches the learner's profile.
void SendActionEvent(Action action);

/// Sends an event that is already JSON by itself, past the file.
void SendSavedReport(int type, const std::string& json);

void logEventAdd(const std::string& json);
/// Queues the stored events as one request, unless one is under way or the session is offline.
void SendBatchEvents();

struct EventBatch {
    std::string json;                 ///< an array, under the present token; "" when there are no events
    std::vector<std::string> records; ///< the lines of the file that it covers, damaged ones included
};
EventBatch GetSavedEvents();
/// Removes these lines from the file.
void logEventClear(const std::vector<std::string>& records);

/// Upper case, with "_" for a blank and "-" for any other sign.
std::string ESCcleantext(const std::string& text);
/// "FPS_59.9_DEVICE_...", with the processor in front when asked for.
std::string GetSystemInfo(bool withProcessor);

} // namespace blorvy::server
