// Draws baked models side by side with the game's own renderer.
#include "avatar/body_parts.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/scene.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace blorvy {
namespace {

// The defaults describe a still sheet: one picture for each model, seen 20 degrees off its +z
// side.
struct Options {
    // coats starts with one entry, so the coat loop in planCells still runs once when no --coat is
    // given.
    std::vector<std::string> models, clips, outfits, coats{""};
    std::vector<float> turns{20};
    std::string output = "sheet.png", camera;
    bool everyClip = false;
    // Zero columns means that none were asked for; drawSheet then puts up to 10 in a row.
    int moments = 5, width = 240, columns = 0;
    float zoom = 1;
};

// One picture of the sheet. A fraction above 0 is a moment within the clip; 0 is a still picture.
struct Cell {
    std::string model, coat, clip;
    float turn = 0, fraction = 0;
};

class Caption final : public Component {
public:
    std::string text;

    void onGui() override {
        gui::label({10, 840, 620, 110}, text, {.size = 44, .anchor = Anchor::LowerCenter, .fit = true, .outline = 4});
    }
};

/// A name that is no model stands for all models in that folder.
std::vector<std::string> expandFolders(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        const std::filesystem::path content = files::contentFolder();
        // The set sorts the models of one name, since a directory walk has no fixed order. A model
        // named twice on the command line is still drawn twice.
        std::set<std::string> found;
        if (assets::findModel(name))
            found.insert(name);
        else if (is_directory(content / name))
            for (const auto& file : std::filesystem::recursive_directory_iterator(content / name))
                if (file.path().extension() == ".glb")
                    found.insert(relative(file.path(), content).replace_extension().string());
        // Reached by an unknown name and also by a folder without a .glb file.
        if (found.empty()) throw std::runtime_error("there is no baked model at \"" + name + "\"");
        paths.insert(paths.end(), found.begin(), found.end());
    }
    return paths;
}

// Cells run by model, then coat, turn, clip and moment, so 2 models with 1 coat, 2 turns, 3 clips
// and 5 moments make 60 cells.
std::vector<Cell> planCells(const Options& options) {
    std::vector<Cell> cells;
    for (const std::string& model : expandFolders(options.models)) {
        // The sample is only there to be asked for its clips, and is gone before the next model
        // loads.
        Node& sample = scene::instantiate(model);
        const std::vector<std::string> clips = options.everyClip ? sample.animation().clipNames() : options.clips;
        for (const std::string& coat : options.coats)
            for (float turn : options.turns) {
                if (clips.empty()) cells.push_back({model, coat, sample.animation().has("idle") ? "idle" : "", turn});
                // Each moment is the middle of an equal slice: 5 moments give 0.1, 0.3, 0.5, 0.7
                // and 0.9. The fraction is thus never 0, which drawCell relies on to choose the
                // caption.
                for (const std::string& clip : clips)
                    for (int i = 0; i < options.moments; ++i)
                        cells.push_back({model, coat, clip, turn, (float(i) + 0.5f) / float(options.moments)});
            }
        sample.destroyNow();
    }
    return cells;
}

/// Puts each node of an outfit on the mount point that its name ends in.
void wear(Node& figure, const std::string& outfit) {
    // A model with neither of these nodes stays as it is, without an error.
    if (!figure.find("mount0") && !figure.find("dog_mount0")) return;
    Node& instance = scene::instantiate(outfit + "/" + outfit);
    for (Node* part : instance.children()) {
        // Cuts the outfit's name and one separator: for the outfit "coat", "coat_mount3" becomes
        // "mount3". The min keeps substr from throwing on a shorter name.
        const std::string name = part->name.substr(std::min(outfit.size() + 1, part->name.size()));
        const auto index = std::find(kBodyPartNames.begin(), kBodyPartNames.end(), name) - kBodyPartNames.begin();
        // "mount3" goes to "dog_mount3"; any other name goes to "mount" plus its index in
        // kBodyPartNames.
        if (Node* mount = figure.find(name.starts_with("mount") ? "dog_" + name : fmt::format("mount{}", index)))
            part->setParent(mount, Node::Keep::LocalPose);
    }
    instance.destroyNow();
}

void aim(Camera& camera, Node& model, const Cell& cell, const Options& options) {
    // The landmark alone sets this view, so turn and zoom have no effect here.
    if (!options.camera.empty()) {
        const Node& landmark = model.require(options.camera);
        camera.node().setPosition(landmark.position());
        camera.node().setRotation(landmark.rotation());
        return;
    }
    model.localRotation = euler(0, 180 - cell.turn, 0);
    const Bounds bounds = model.bounds();
    const bool moves = options.everyClip || !options.clips.empty();
    // A still at zoom 1 aims 3% of the height below the middle; at zoom 2 it aims 7% above it,
    // towards the upper body. Clips use a fixed 15%.
    const Vec3 size = bounds.size(),
               centre = bounds.center() + kUp * size.y * (moves ? 0.15f : 0.2f * (1 - 1 / options.zoom) - 0.03f);
    // Width and depth weigh 1.3 times as much because the picture is narrower than tall. Clips get
    // more room, as the bounds are taken before the clip is posed. A still of size 1 x 2 x 0.5
    // gives 2 * 1.3 = 2.6.
    const float height = std::max({size.y, size.x * 1.3f, size.z * 1.3f}) * (moves ? 1.6f : 1.3f) / options.zoom;
    camera.fieldOfView = 28;
    // At 28 degrees, a distance of twice the height spans about that height, because 2 * tan(14°)
    // is about 0.5.
    camera.node().setPosition(centre - euler(10, 0, 0) * kForward * height * 2.f);
    camera.node().lookAt(centre);
}

Image drawCell(Display& display, const Cell& cell, const Options& options) {
    Node& model = scene::instantiate(cell.model);
    for (const std::string& outfit : options.outfits) wear(model, outfit);
    if (!cell.coat.empty())
        for (const std::string part : {"dog_head", "dog_body"})
            model.forEachMaterial([&](Material& m) { m.texture = assets::texture("dog/" + cell.coat + "_" + part); },
                                  part);
    Camera& camera = Camera::createMain({0, 0, -1}, {0, 0, 0});
    // Comes after the outfits are on and before the clip plays, so moments of one clip share the
    // same framing.
    aim(camera, model, cell, options);

    const float seconds = cell.clip.empty() ? 0 : cell.fraction * model.animation()[cell.clip].length();
    if (!cell.clip.empty()) {
        model.animation().play(cell.clip);
        model.animation()[cell.clip].time = seconds;
        // With no speed, the engine step below leaves the clip at the chosen time.
        model.animation()[cell.clip].speed = 0;
    }
    size_t triangles = 0;
    model.forEach([&](Node& node) {
        if (!node.mesh) return;
        for (const Mesh::Part& part : node.mesh->parts()) triangles += part.indices.size() / 3;
    });
    camera.node().add<Caption>().text = cell.fraction > 0
                                            ? fmt::format("{} {:.2f} s", cell.clip, seconds)
                                            : fmt::format("{} {}\n{} triangles", model.name, cell.coat, triangles);
    engine::step();
    Image image = display.capture();
    // Both must go before the next cell, which is drawn on the same display.
    model.destroyNow();
    camera.node().destroyNow();
    return image;
}

void drawSheet(const Options& options) {
    const int width = options.width, height = width * 3 / 2;
    Display display(Display::Kind::OffScreen, width, height);
    const std::vector<Cell> cells = planCells(options);
    // planCells yields at least one cell here, so columns is never 0 as a divisor. The row count
    // rounds up: 23 cells in 10 columns need 3 rows.
    const int count = int(cells.size()), columns = std::min(count, options.columns ? options.columns : 10);
    Image sheet(columns * width, (count + columns - 1) / columns * height, {255, 255, 255, 255});
    for (int i = 0; i < count; ++i)
        sheet.draw(drawCell(display, cells[i], options), i % columns * width, i / columns * height);
    engine::shutDown();
    if (!sheet.savePng(options.output)) throw std::runtime_error("cannot write " + options.output);
    // Checked after saving, so the sheet is there to look at even though the run ends with an
    // error.
    if (!assets::missing().empty()) throw std::runtime_error("the sheet lacks " + assets::missing().front());
}

} // namespace
} // namespace blorvy

int main(int argc, char** argv) {
    blorvy::Options options;
    CLI::App app{"Draws a contact sheet of baked models."};
    app.add_option("models", options.models, "Logical paths of models, or of folders of models")->required();
    app.add_option("-o,--output", options.output, "The PNG file to write")->capture_default_str();
    app.add_option("--clip", options.clips, "Show moments of these clips")->delimiter(',');
    app.add_flag("--clips", options.everyClip, "Show moments of every clip");
    app.add_option("--moments", options.moments, "Pictures for each clip")->check(CLI::Range(1, 30));
    app.add_option("--turn", options.turns, "Degrees around the model; 0 looks at its +z side")->delimiter(',');
    app.add_option("--camera", options.camera, "Look from the model's node of this name instead");
    app.add_option("--wear", options.outfits, "Outfit models to put on")->delimiter(',');
    app.add_option("--coat", options.coats, "The dog's coats: brown, white, pink, black")->delimiter(',');
    // The lower limit stays above 0 because aim divides by the zoom.
    app.add_option("--zoom", options.zoom, "Above 1 is closer")->check(CLI::Range(0.05, 20.0));
    app.add_option("--width", options.width, "Of one picture, in pixels")->check(CLI::Range(64, 1280));
    app.add_option("--columns", options.columns, "Pictures in a row")->check(CLI::Range(1, 40));
    // Returns from main by itself on a bad argument or --help.
    CLI11_PARSE(app, argc, argv);
    try {
        blorvy::drawSheet(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "blorvy-model-sheet: {}\n", error.what());
        return 1;
    }
}
