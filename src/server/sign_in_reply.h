#pragma once

#include "wire/envelope.h"

#include <string>

namespace blorvy::server {

/// Takes the token and the account's id. False without an id or with a token that could break out of a header.
bool CrackReLoginResponse(const wire::Json& reply);
/// Takes the same, and the classes and learners. False also when the account has no learner.
bool CrackLoginResponse(const wire::Json& reply, bool isOnline);

/// The http(s) address of an agreement that the user is asked to accept, or "".
std::string agreementAddress(const wire::Json& reply);

/// The reply as it is kept for signing in offline, which must not repeat a teacher's orders.
std::string withoutOrders(wire::Json reply);

} // namespace blorvy::server
