#include "profile/catalog.h"

#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace blorvy {
namespace {

constexpr int kFirstSetId = 3004;
constexpr int kSetPriority = 9999;

struct ItemInfo {
    std::string icon, model;
};
std::map<std::string, ItemInfo> gItemsInfo;

ItemInfo infoOf(const std::string& key) {
    Catalog::InititemsInfo();
    const auto found = gItemsInfo.find(key);
    return found == gItemsInfo.end() ? ItemInfo{} : found->second;
}

CatalogItem* findItem(int id) {
    for (auto& item : Catalog::CATALOG)
        if (item.catid == id) return &item;
    return nullptr;
}

const CatalogItem& itemOrBlank(int id) {
    static const CatalogItem blank;
    const CatalogItem* item = findItem(id);
    return item ? *item : blank;
}

int priceInArea(int area, int listedPrice) {
    if (listedPrice <= 0) return listedPrice;
    switch (area) {
    case Catalog::AREA_BODY:
    case Catalog::AREA_BACKPACK: return 15;
    case Catalog::AREA_TOP:
    case Catalog::AREA_BOTTOM: return 10;
    case Catalog::AREA_HEAD:
    case Catalog::AREA_SHOES:
    case Catalog::AREA_EXTRA:
    case Catalog::AREA_DOGHEAD:
    case Catalog::AREA_DOGBODY:
    case Catalog::AREA_DOGCOLLAR:
    case Catalog::AREA_DOGTOY:
    case Catalog::AREA_DOGSADDLE:
    case Catalog::AREA_DOGTAIL:
    case Catalog::AREA_DOGEAR: return 5;
    default: return listedPrice;
    }
}

void addSet(int id, const std::string& entry) {
    constexpr int kPriceByPieceCount[] = {0, 15, 25, 30, 40, 50, 60};
    if (entry.size() < 3) return;
    const std::string model = entry.substr(2);
    const int wearer = entry[0] == '1' ? Catalog::SEX_BOY : entry[0] == '3' ? Catalog::SEX_DOG : Catalog::SEX_GIRL;
    CatalogItem& set =
        Catalog::newPuxAccessory(id, model, model, "", "", 1, Catalog::AREA_BODY, wearer, kSetPriority, {});
    set.type = CatalogItem::TYPE_SET;
    const std::vector<int> pieces = Catalog::GetItemSetArray(id);
    for (const int piece : pieces) set.conflicts |= Catalog::GetConflicts(piece);
    if (pieces.size() < std::size(kPriceByPieceCount)) set.price = kPriceByPieceCount[pieces.size()];
}

int numberIn(const std::string& digits) {
    if (const auto number = text::toInt(digits)) return *number;
    throw std::runtime_error("\"" + digits + "\" is no number");
}

int numberAt(const nlohmann::json& entry, const std::string& member) {
    const auto& value = entry.at(member);
    if (value.is_number_integer() && std::in_range<int>(value.get<std::int64_t>())) return value.get<int>();
    throw std::runtime_error("\"" + member + "\" is no whole number");
}

void readItem(const nlohmann::json& entry) {
    const auto& keyValue = entry.at("catid");
    const std::string key = keyValue.is_string() ? keyValue.get<std::string>() : keyValue.dump();
    const auto id = Catalog::catalogIds.find(key);
    if (id == Catalog::catalogIds.end()) throw std::runtime_error("\"" + key + "\" has no id");
    std::vector<int> conflicts;
    for (const auto& area : text::words(entry.at("conflicts").get<std::string>(), '$'))
        conflicts.push_back(numberIn(area));
    const auto name = entry.at("name").get<std::string>();
    const ItemInfo info = infoOf(key);
    Catalog::newPuxAccessory(id->second, info.model, info.icon, name, name, numberAt(entry, "price"),
                             numberAt(entry, "category"), numberAt(entry, "sex"), numberAt(entry, "priority"),
                             conflicts);
}

} // namespace

std::string CatalogItem::ToString() const {
    return fmt::format("[QZ_CatalogItem MaxPartNum={} catid={} name={} mountfunc= unmountfunc= conflicts={} icon={} "
                       "description={} category={} price={} priority={} maxcount={} sex={}]",
                       MaxPartNum, catid, name, conflicts, icon, description, category, price, priority, maxcount, sex);
}

bool Catalog::read(const std::string& json) {
    try {
        const auto document = nlohmann::json::parse(json);
        clear();
        InititemsInfo();
        for (const auto& entry : document.at("catID")) {
            const TableRow keyAndId = text::split(entry.get<std::string>(), '$');
            catalogIds[keyAndId[0]] = numberIn(fieldOf(keyAndId, 1));
        }
        for (const auto& entry : document.at("catalog")) readItem(entry);
    } catch (const std::exception& fault) {
        log::error("The outfit catalogue is damaged: {}", fault.what());
        return false;
    }
    AddCatalogItems();
    return true;
}

void Catalog::clear() {
    CATALOG.clear();
    catalogIds.clear();
}

CatalogItem& Catalog::newPuxAccessory(int catid, const std::string& modelName, const std::string& icon,
                                      const std::string& name, const std::string& desc, int price, int category,
                                      int sex, int priority, const std::vector<int>& conflicts) {
    CatalogItem item{.catid = catid,
                     .name = name,
                     .model = modelName.empty() ? text::replace(icon, "_icon", "") : modelName,
                     .icon = icon,
                     .description = desc,
                     .category = category,
                     .price = priceInArea(category, price),
                     .priority = priority,
                     .sex = sex};
    if (GetType(catid) == CatalogItem::TYPE_SET && !conflicts.empty())
        item.conflicts = static_cast<std::uint32_t>(conflicts.front());
    else
        for (const int area : conflicts) item.conflicts |= 1u << (area & 31);

    if (CatalogItem* earlier = findItem(catid)) return *earlier = std::move(item);
    return CATALOG.emplace_back(std::move(item));
}

void Catalog::AddCatalogItems() {
    int id = kFirstSetId;
    for (const auto& entry : FeaturedOutfitList()) addSet(id++, entry);
    ListItemIDs();
}

bool Catalog::ItemExistsInCatalog(int id) {
    return findItem(id) != nullptr;
}

const CatalogItem* Catalog::GetItem(int id) {
    const CatalogItem* item = findItem(id);
    if (!item) log::info("no item for {}", id);
    return item;
}

int Catalog::GetType(int id) {
    return itemOrBlank(id).type;
}

int Catalog::GetPrice(int id) {
    return itemOrBlank(id).price;
}

int Catalog::GetArea(int id) {
    return itemOrBlank(id).category;
}

std::uint32_t Catalog::GetConflicts(int id) {
    return itemOrBlank(id).conflicts;
}

std::string Catalog::GetModelName(int id) {
    return itemOrBlank(id).model;
}

std::string Catalog::GetName(int id) {
    return itemOrBlank(id).name;
}

std::string Catalog::GetIconName(int id) {
    return itemOrBlank(id).icon;
}

std::vector<int> Catalog::GetItemSetArray(int id) {
    const CatalogItem* item = findItem(id);
    if (!item) return {};
    if (item->type != CatalogItem::TYPE_SET) return {id};
    std::vector<int> pieces;
    for (const auto& token : text::split(item->model, '_')) {
        const auto piece = text::toInt(token);
        if (piece && *piece != SEX_BOY && *piece != SEX_GIRL) pieces.push_back(*piece);
    }
    return pieces;
}

void Catalog::ListItemIDs() {
    std::vector<std::string> ids;
    for (int id = 0; id <= 999; ++id)
        if (findItem(id)) ids.push_back(std::to_string(id));
    log::info("Items list: {}\nCount: {}", text::join(ids, ","), ids.size());
}

const std::vector<std::string>& Catalog::FeaturedOutfitList() {
    static std::vector<std::string> sets;
    if (sets.empty())
        for (const auto& row : readTable("outfit_sets")) sets.push_back(row[0]);
    return sets;
}

void Catalog::InititemsInfo() {
    inited = true;
    if (gItemsInfo.empty())
        for (const auto& row : readTable("outfit_items")) gItemsInfo[row[0]] = {fieldOf(row, 1), fieldOf(row, 2)};
}

std::string Catalog::getModelName(const std::string& key) {
    return infoOf(key).model;
}

std::string Catalog::getIconName(const std::string& key) {
    return infoOf(key).icon;
}

} // namespace blorvy
