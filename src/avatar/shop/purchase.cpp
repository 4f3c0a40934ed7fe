/*
 * Leads one item from the tap to the wearer as a state machine, stepped from the GUI pass because
 * the question and the notice are drawn and answered there. An item not yet owned goes from its
 * price to the question, the load and the purchase; an owned one starts at the load and is then
 * put on. A purchase pauses the figures from the start, and finish, the one way into Done, sets
 * them going again.
 */
#include "avatar/shop/purchase.h"

#include "coach/coach.h"
#include "engine/log.h"
#include "foundation/assets.h"
#include "foundation/common.h"
#include "foundation/locale.h"
#include "foundation/ui.h"
#include "server/content_loader.h"

#include <fmt/format.h>

#include <utility>

namespace blorvy::shop {
namespace {

constexpr const char* kTooFewCoins = "You don’t have enough coins to buy that item";
constexpr Rect kOfferCard{215, 76, 210, 210};
/// As low as it goes, over the shelf: the pux's face stands from about 340 to 600.
constexpr float kBelowThePuxsFace = kScreenHeight;

} // namespace

// Members are initialised in the order of their declaration, and these lean on it:
// buyAfterDownload reads mCloth, and purchaseState reads buyAfterDownload.
Purchase::Purchase(Cloth cloth)
    : mCloth(std::move(cloth)), buyAfterDownload(!isOwned(mCloth)),
      purchaseState(buyAfterDownload ? State::SayPrice : State::Load) {
    if (buyAfterDownload) pauseFigures(true);
}

void Purchase::UpdateItemPurchase() {
    // Indexed by State, so the names must keep the order of its enumerators.
    static constexpr const char* kNames[] = {"sayprice", "areyousure", "load", "buy", "takeon", "error", "done"};
    // A state can last for many passes but is logged once, on entry. last starts empty, so the
    // first state is logged too.
    if (std::exchange(last, purchaseState) != purchaseState)
        log::info("**** Purchase state: {}", kNames[static_cast<int>(purchaseState)]);
    switch (purchaseState) {
    case State::SayPrice: return sayPrice();
    case State::AreYouSure: return ask();
    case State::Load: return load();
    case State::Buy: return buy();
    case State::TakeOn: ChangeClothesTo(mCloth); return finish();
    case State::Error:
        if (!ui::notice(errorMessage)) return;
        Common::PlaySFX("click");
        return finish();
    case State::Done: return;
    }
}

void Purchase::sayPrice() {
    // A hint that is under way would hold the question back.
    Coach::The->Stop();
    if (!isEnoughMoney(mCloth)) {
        Coach::The->Say("shop_morecoins");
        return fail(Locale::Get(kTooFewCoins));
    }
    Coach::The->Say("shopping_Q_1");
    Coach::The->SayNumber(mCloth.item.price);
    Coach::The->Say(mCloth.item.price > 1 ? "shopping_Q_2_B" : "shopping_Q_1_B");
    purchaseState = State::AreYouSure;
}

void Purchase::ask() {
    const int price = mCloth.item.price;
    const std::optional<bool> answer =
        ui::question(fmt::format("{} {} {}", Locale::Get("Would you like to buy this item for"), price,
                                 Locale::Get(price < 2 ? "coin?" : "coins?")),
                     kBelowThePuxsFace);
    ui::pictureCard(kOfferCard, iconOf(mCloth));
    if (!answer) return;
    Coach::The->Stop();
    Common::PlaySFX(*answer ? "pux/_yes_please" : "pux/_no_thank_you");
    if (*answer) {
        purchaseState = State::Load;
        return;
    }
    // finish lifts the pause before the wave is asked for.
    finish();
    perhapsWave();
}

/// Everything is installed, so the only load that can fail is that of a model that is not there.
void Purchase::load() {
    std::vector<std::string> itemsToDownload;
    for (const int piece : Catalog::GetItemSetArray(mCloth.item.catid))
        if (const std::string model = Catalog::GetModelName(piece); !model.empty()) itemsToDownload.push_back(model);
    // With no model at all the loop below would find nothing missing, so an empty list is ruled
    // out here.
    bool isComplete = !itemsToDownload.empty();
    for (const std::string& model : itemsToDownload) {
        AB::LoadClothes(model);
        // A model lies in a bundle of its own name: "hat" is looked up as "hat/hat". After one
        // miss the others are still loaded, but no longer looked up.
        isComplete = isComplete && AB::Find<Model>(model + "/" + model);
    }
    if (!isComplete) {
        Common::LogError("Error while downloading item:\nItem bundle is missing!");
        return fail("Item bundle is missing!");
    }
    purchaseState = buyAfterDownload ? State::Buy : State::TakeOn;
}

void Purchase::buy() {
    if (!isEnoughMoney(mCloth)) return fail(Locale::Get(kTooFewCoins));
    // Buy also puts the item on, so this path ends here without passing through TakeOn.
    Buy(mCloth);
    finish();
    perhapsWave();
}

void Purchase::fail(std::string message) {
    errorMessage = std::move(message);
    purchaseState = State::Error;
}

void Purchase::finish() {
    purchaseState = State::Done;
    pauseFigures(false);
}

} // namespace blorvy::shop
