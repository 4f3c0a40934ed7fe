#pragma once

#include "wire/envelope.h"

#include <string>

namespace blorvy::server {

class httprequest;

/// Judges and applies a reply of the account server. False rejects it, and the request's rules for failure apply.
bool EvaluateResponse(std::string_view data, httprequest& entry);

/// Takes the account, its classes and its learners from the reply of an earlier sign-in.
bool acceptStoredSignIn(const std::string& reply);

/// Takes the high-frequency words that are not yet mastered from a reply; without a usable one, all of them.
void GotMastered(const wire::Json* answer);

} // namespace blorvy::server
