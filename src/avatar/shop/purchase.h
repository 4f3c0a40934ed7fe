#pragma once

#include "avatar/shop/wardrobe.h"

#include <optional>

namespace blorvy::shop {

/// What follows a tap on an item that is not worn: the question and the purchase, or only the putting on.
class Purchase {
public:
    explicit Purchase(Cloth cloth);

    /// One step, from the GUI pass.
    void UpdateItemPurchase();
    bool isDone() const { return purchaseState == State::Done; }

private:
    enum class State { SayPrice, AreYouSure, Load, Buy, TakeOn, Error, Done };

    void sayPrice();
    void ask();
    void load();
    void buy();
    void fail(std::string message);
    void finish();

    Cloth mCloth;
    bool buyAfterDownload;
    State purchaseState;
    std::optional<State> last; ///< the state last logged
    std::string errorMessage;
};

} // namespace blorvy::shop
