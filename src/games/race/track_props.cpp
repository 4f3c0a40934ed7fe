/*
 * Each public method goes through this one, so even a query such as GetActive makes the model.
 */
#include "games/race/track_props.h"

#include "engine/scene.h"

namespace blorvy {

Node& TrackProp::model() {
    if (!mRampObject) {
        mRampObject = scene::instantiate(mModelName);
        mRampObject->localPosition = {0, -80, 0};
    }
    return *mRampObject;
}

} // namespace blorvy
