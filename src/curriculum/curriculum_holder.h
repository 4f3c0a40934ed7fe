#pragma once

#include "curriculum/curriculum.h"
#include "engine/component.h"

namespace blorvy {

/// Gives a scene its curriculum: `Curriculum::The` is fresh as soon as this is added, and what the scene changed is
/// stored when it ends.
class CurriculumHolder final : public Component {
public:
    void onCreate() override { Curriculum::Start(); }
    void onDestroy() override { Curriculum::The->Store(); }
};

} // namespace blorvy
