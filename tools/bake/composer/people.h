#pragma once

#include "bake/composer/figure.h"

namespace blorvy::bake {

bool isPerson(const std::string& name);
std::vector<std::string> kindsOfPeople();

bool isPose(const std::string& word);
bool isMood(const std::string& word);
/// Whether the word chooses a person's skin, hair or clothes.
bool isLook(const std::string& word);

/// A person or the pux, facing right.
Figure drawPerson(const Item& item, Stance stance);

} // namespace blorvy::bake
