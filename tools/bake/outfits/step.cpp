// The model of every item of the catalogue, and the icon of every item and set.
#include "bake/bake.h"
#include "bake/models/cast/dog.h"
#include "bake/outfits/dressing_room.h"
#include "bake/outfits/tailor.h"
#include "profile/catalog.h"

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

namespace blorvy::bake {
namespace {

using View = DressingRoom::View;

/// Raise it when `DressingRoom` draws differently.
constexpr const char* kIconVersion = "outfit icon 2";
constexpr const char* kRecipes = "outfits/recipes.tsv";
/// The recipe of a model that is defined with the cast.
constexpr const char* kReadyMade = "-";

// One item, gathered from three tables. `where` is the line of its recipe, so errors in building
// the model point there.
struct Item {
    std::string model, icon, recipe;
    int area = 0, wearer = 0;
    bool coversHead = false, isAward = false;
    Where where;

    // Sews from scratch at each call. The icons call it again rather than read the baked model.
    models::Model build() const {
        if (recipe == kReadyMade) return models::build(model + "/" + model);
        return models::tailor::sew(model, recipe, wearer == Catalog::SEX_DOG);
    }
};

// Empty pieces in the middle are kept, but one after a last separator is not: "a$$b" gives "a", ""
// and "b", while "a$" gives only "a". An empty text gives nothing.
std::vector<std::string> piecesOf(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

/// By catalogue id.
std::map<std::string, Item> readItems(Bake& bake) {
    // A line may name several models, parted by spaces, that share its recipe. On a duplicate the
    // first line stays and the second is reported.
    std::map<std::string, Line> recipes;
    for (const Line& line : bake.lines(kRecipes))
        for (const std::string& model : piecesOf(line.fields()[0], ' '))
            if (!recipes.emplace(model, line).second) bake.error(line.where, model + " has two recipes");
    std::map<std::string, Item> byKey;
    for (const Line& line : bake.lines("tables/outfit_items.tsv")) {
        const auto field = line.fields(3);
        Item& item = byKey[field[0]];
        item.icon = field[1];
        // Without a model of its own, an item takes the icon's name up to "_icon": "red_hat_icon"
        // gives "red_hat". A name without that ending is used whole.
        item.model = field[2].empty() ? item.icon.substr(0, item.icon.find("_icon")) : field[2];
    }

    const auto catalog = nlohmann::json::parse(bake.read("tables/root/catalog.json"));
    std::map<std::string, std::string> ids;
    for (const auto& entry : catalog.at("catID")) {
        const auto keyAndId = piecesOf(entry, '$');
        ids[keyAndId.at(0)] = keyAndId.at(1);
    }
    std::map<std::string, Item> items;
    for (const auto& entry : catalog.at("catalog")) {
        const std::string key = entry.at("catid");
        // A key that the item table lacks gives an empty item here, which is then looked up under
        // an empty model name.
        Item item = byKey[key];
        const auto recipe = recipes.find(item.model);
        if (recipe == recipes.end()) {
            bake.error({kRecipes}, "the item \"" + key + "\" has no recipe for its model \"" + item.model + "\"");
            continue;
        }
        item.recipe = recipe->second.fields(2)[1];
        item.where = recipe->second.where;
        item.area = entry.at("category");
        item.wearer = entry.at("sex");
        item.isAward = entry.at("price") < 0;
        // Area 0 among the conflicts marks a garment that takes up the head as well. Whole pieces
        // are compared, so "3$0" counts and "10$2" does not.
        for (const std::string& area : piecesOf(entry.at("conflicts"), '$')) item.coversHead |= area == "0";
        items[ids[key]] = item;
    }
    return items;
}

// Any wearer other than the dog and the boy gets the girl's figure.
std::string figureOf(int wearer) {
    return wearer == Catalog::SEX_DOG   ? models::dog::kModel
           : wearer == Catalog::SEX_BOY ? models::pux::kBoy
                                        : models::pux::kGirl;
}

// A garment for the body is shown empty, unless it also covers the head; then it is shown worn.
View viewOf(const Item& item) {
    switch (item.area) {
    case Catalog::AREA_HEAD:
    case Catalog::AREA_EXTRA:
    case Catalog::AREA_DOGHEAD: return View::Head;
    case Catalog::AREA_BACKPACK: return View::Back;
    case Catalog::AREA_DOGBODY: return View::Figure;
    default: return item.coversHead ? View::Figure : View::Garment;
    }
}

/// A model's bytes with a fingerprint of them, by which its icons are cached: a changed program makes the models
/// again, which is quick, but only the icons of those that came out differently.
Product fingerprinted(const models::Model& model) {
    const std::string bytes = models::toGlb(model);
    return {bytes, std::to_string(std::hash<std::string>{}(bytes))};
}

// Works in two rounds. `addModels` fills `mModels` with a ticket for each figure and model, and
// `addIcons` looks them up there, so it must come second.
class OutfitBake {
public:
    explicit OutfitBake(Bake& bake) : mBake(bake), mItems(readItems(bake)) {}

    void addModels() {
        for (const int wearer : {Catalog::SEX_BOY, Catalog::SEX_GIRL, Catalog::SEX_DOG}) {
            const std::string path = figureOf(wearer);
            // The figures have no output path: these jobs exist for the fingerprints, which the
            // icons need. Only the root of the built model goes into them.
            mModels[path] = mBake.add({Kind::Model, {}, mBake.programKey() + "unmoving " + path, {kRecipes}, [path] {
                                           return fingerprinted({models::build(path).root, {}});
                                       }});
        }
        for (const auto& [id, item] : mItems) {
            // Items may share a model, and its recipe with it, so one job is enough.
            if (mModels.contains(item.model)) continue;
            Job job{Kind::Model, {}, mBake.programKey() + item.model + "\t" + item.recipe, item.where, [item = item] {
                        return fingerprinted(item.build());
                    }};
            // A ready-made model gets no path and is built here just for its fingerprint.
            if (item.recipe != kReadyMade) job.paths = {item.model + "/" + item.model};
            mModels[item.model] = mBake.add(job);
        }
    }

    void addIcons() {
        // One icon per model, for the first item that uses it. The ids are sorted as text, so "10"
        // comes before "9".
        std::set<std::string> done;
        for (const auto& [id, item] : mItems)
            if (done.insert(item.model).second) mBake.attempt(item.where, [&, &item = item] { addItemIcon(item); });
        for (const Line& line : mBake.lines("tables/outfit_sets.tsv"))
            mBake.attempt(line.where, [&] { addSetIcon(line); });
        // Counts the lines of the table from 1. The number goes into the file names, so moving a
        // line renames its pictures.
        int stage = 0;
        for (const Line& line : mBake.lines("tables/rescue_stages.tsv"))
            mBake.attempt(line.where, [&] { addHeroIcons(line, ++stage); });
    }

private:
    const Item& itemOf(const std::string& id) const {
        if (!mItems.contains(id)) throw Error("the catalogue has no item " + id);
        return mItems.at(id);
    }

    void addItemIcon(const Item& item) {
        std::vector<std::string> paths{"icons/" + item.model + "/" + item.icon};
        if (item.isAward) paths.push_back("gfx/" + item.icon);
        addIcon(paths, item.wearer, {item}, viewOf(item), item.where);
    }

    void addSetIcon(const Line& line) {
        // The first character tells the sex, the second is skipped, and the rest is both the name
        // and the list of ids: "1 12_34" dresses the boy in items 12 and 34.
        const std::string name = line.text.substr(2);
        std::vector<Item> pieces;
        for (const std::string& id : piecesOf(name, '_')) pieces.push_back(itemOf(id));
        addIcon({"icons/" + name + "/" + name}, line.text[0] == '1' ? Catalog::SEX_BOY : Catalog::SEX_GIRL, pieces,
                View::Figure, line.where);
    }

    /// The boy and the girl in the whole costume of a stage.
    void addHeroIcons(const Line& line, int stage) {
        constexpr int kPieces = 5;
        // The first of ten ids in a row. `id` runs on from the boy to the girl: with 100, he wears
        // 100 to 104 and she wears 105 to 109.
        int id = std::stoi(line.fields(6)[5]);
        for (const char* who : {"boy_", "girl_"}) {
            std::vector<Item> pieces;
            while (pieces.size() < kPieces) pieces.push_back(itemOf(std::to_string(id++)));
            addIcon({"gfx/full_" + (who + std::to_string(stage))}, pieces[0].wearer, pieces, View::Figure, line.where);
        }
    }

    void addIcon(const std::vector<std::string>& paths, int wearer, const std::vector<Item>& pieces, View view,
                 const Where& where) {
        const std::string figure = figureOf(wearer);
        // Names all that the picture depends on: the version, the view, the figure and the pieces
        // in the order they are put on. The view counts by its number, so reordering `View` draws
        // the icons again.
        std::string recipe = kIconVersion + (" " + std::to_string(int(view))) + " " + mBake.note(mModels.at(figure));
        for (const Item& piece : pieces) recipe += " " + mBake.note(mModels.at(piece.model));
        // Captures by value, since the job may run after the arguments are gone.
        mBake.add({Kind::Picture, paths, recipe, where, [=] {
                       DressingRoom room(figure);
                       for (const Item& piece : pieces) room.TakeOnClothes(piece.build());
                       return Product{encodePng(room.Screenshot(view))};
                   }});
    }

    Bake& mBake;
    std::map<std::string, Item> mItems;
    std::map<std::string, Ticket> mModels;
};

void bakeOutfits(Bake& bake) {
    OutfitBake& outfits = bake.shared<OutfitBake>();
    outfits.addModels();
    // The icons have to wait, because their recipes contain the notes of the models. The object
    // comes from `bake.shared` and is not a local, so the reference still holds when they are
    // added.
    bake.later([&outfits] { outfits.addIcons(); });
}

// Constructing this is what registers the step; nothing here calls `bakeOutfits` directly.
const Step kStep("outfits", bakeOutfits);

} // namespace
} // namespace blorvy::bake
