#pragma once

#include "engine/node.h"
#include "flow/hook.h"
#include "profile/catalog.h"
#include "profile/pux_main.h"

namespace blorvy {

/// The half of `PuxMain` that needs a scene: the learner's pux and dog, and their clothes. Both figures stand on their
/// origin, face +z and blink; their joints and clips are listed in docs/models.md.
class Avatar : public PuxMain {
public:
    /// The figures of the running scene.
    static inline Handle<Node> mPux, mDog;
    /// What the pux was placed under; absent when it was adopted.
    static inline Handle<Node> mPuxPositionGO;

    /// Creates the learner's pux on the scene object of that name, dressed, labelled and idling.
    static Node& GetPux(const std::string& aPositionGO);
    /// Makes a figure of the scene the learner's pux, and dresses it.
    static Node& GetPux(Node& aPuxGO);

    /// Puts the learner's dog, created idling if need be, on the scene object of that name. A `name` renames a new dog
    /// and takes the name off its label. Null when the model is missing.
    static Node* EnableDog(const std::string& aPositionGO, const std::string& name = "");
    static void SetDogPosition(const std::string& aPositionGO);
    /// Gives a dog its coat (0 brown, 1 white, 2 pink, 3 black, -1 the learner's), its name label and its tap handler.
    /// The head and the body are looked for below `baseobj` first, and then in the whole scene.
    static void updateDogColor(Node* baseobj, const std::string& headobjname = "dog_head",
                               const std::string& bodyobjname = "dog_body", int dogcolor = -1);
    /// Adds the tap handler `DogClick`; called once for each dog.
    static inline Hook<void(Node& dog)> addDogClick;

    // Clothes. Changing the worn list redraws nothing: call `Refresh` afterwards.

    /// A row of the shop list, which holds what the learner's sex may wear and all that the dog may.
    struct Cloth {
        enum class Wearer { Dog = 2, Pux = 3 };
        Wearer wearer;
        CatalogItem item;
    };
    static inline std::vector<Cloth> mClothes;
    /// The rows of `mClothes` that are for sale.
    static inline std::vector<int> shopItemIndexes;

    /// Builds the shop list, unless it is already built for the learner's sex.
    static void InitClothes();
    /// -1 when the shop list has no such item.
    static int GetClothesIndexFromID(int id);
    /// An item, or each piece of a set.
    static void TakeClothesOn(int id);
    static void TakeClothesOff(int id);
    static void TakeConflictingClothesOff(int id);
    /// Redresses "pux" or "dog" from the worn list; `pObj` is a dog other than `mDog`.
    static void Refresh(const std::string& aSubject, Node* pObj = nullptr);
    static void RefreshDog(Node* pDog) { Refresh("dog", pDog); }

    /// Moves the parts of an outfit's instance onto a figure. With `ownPux` the next `Refresh` removes them.
    static void UpdatePux(const std::string& clothName, Node& cloth, Node& targetPux, bool ownPux);
    /// Loads the outfit model of that name and mounts it. False, with a line in the log, when there is none.
    static bool wear(Node& pux, const std::string& clothName, bool ownPux = false);

    /// Depth first, below `aObject` only.
    static Node* Find(const std::string& aName, const Node& aObject);
    static Node* FindLike(const std::string& aName, const Node& aObject);
    /// `Find` for each name in turn.
    static Node* findFirst(std::initializer_list<std::string> names, const Node& aObject);

    /// Gives the figure a `TextureChange`, at rest, unless it has one.
    static void AddSpeakingMouth(Node& pux, int sex);
    static void AddSpeakingMouth();
};

} // namespace blorvy
