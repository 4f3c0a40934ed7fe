#pragma once

#include "profile/pux_data.h"
#include "server/state.h"

/// Starting, renewing and ending a session. The outcome reaches the start screen through `LoginState`.
namespace blorvy::server {

class httprequest;

/// Each of these sign-ins empties the request queue first.
void SendLoginEvent(const std::string& email, const std::string& password);
/// `callback` is what the school service handed back.
void SendCleverLoginEvent(const std::string& callback);
/// Renews an expired session without disturbing the game.
void SendRelogin();
/// Signs the same account in again, to show its learners.
void ReLogin();

/// Starts the chosen learner: the profile is fetched and the first scene opened.
void PuxSelected(const PuxData& learner);
/// Forgets every trace of whoever played before, and leaves only the choice of this learner in the profile store.
void beginLearner(PuxData learner);

/// Once in each run.
void CheckVersion();
void sendEulaAccepted(int puxId, bool accepted);
void SendGetDeviceLogEvent();
std::string GetTokenStr();
/// The e-mail as the server knows it.
std::string withoutDemoMark(std::string email);

/// The profile is in place, from the server or from the offline copy.
void OnLoginSuccess(bool online);
/// With a request: it could not be delivered. Without: the server refused, or its answer was of no use.
void OnLoginFailure(const httprequest* undelivered);

void NormalLogoutReqComplete();
void returnFromSchoolLogout();
/// Empties the profile store and everything else that belongs to the learner.
void forgetLearner();

} // namespace blorvy::server
