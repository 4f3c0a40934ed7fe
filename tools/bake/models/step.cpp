/*
 * Adds one bake job for each model path, keyed by program key and path, which builds the model and
 * turns it into GLB.
 */
#include "bake/bake.h"
#include "bake/models/builder/model.h"

namespace blorvy::bake {
namespace {

void bakeModels(Bake& bake) {
    for (const std::string& path : models::modelPaths())
        bake.add({Kind::Model, {path}, bake.programKey() + path, {"model " + path}, [path] {
                      return Product{models::toGlb(models::buildForItsFile(path))};
                  }});
}

const Step kStep("models", bakeModels);

} // namespace
} // namespace blorvy::bake
