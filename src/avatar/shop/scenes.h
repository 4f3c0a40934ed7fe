#pragma once

namespace blorvy {

/// "PuxHome".
void addShopScenes();
/// Makes the dog of every scene react to taps.
void connectDogClick();

} // namespace blorvy
