#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace blorvy {

/// Something that the pux or the dog can wear: a single piece or a set of pieces.
struct CatalogItem {
    static constexpr int TYPE_ONEPIECE = 0, TYPE_SET = 1;
    static constexpr int MaxPartNum = 30;

    int catid = 0;
    std::string name;
    std::string model;           ///< For a set: its piece ids joined by "_".
    std::uint32_t conflicts = 0; ///< One bit per area that it covers; items that share a bit cannot be worn together.
    std::string icon;
    std::string description;
    int category = 0; ///< Its area.
    int price = 0;    ///< 0 is free; a negative price hides it until it is owned.
    int priority = 0;
    int maxcount = 1;
    int sex = 0;
    int type = TYPE_ONEPIECE;

    std::string ToString() const;
};

/// The process-wide table of outfits. A lookup of an unknown id answers 0, "" or nothing.
struct Catalog {
    static constexpr int AREA_HEAD = 0, AREA_BODY = 1, AREA_SHOES = 2, AREA_EXTRA = 3, AREA_LETTER = 4, AREA_ITEM = 5,
                         AREA_TROPHY = 6, AREA_FILE = 7, AREA_BOOK = 8, AREA_CD = 9, AREA_SYSTEM = 10,
                         AREA_BACKPACK = 11, AREA_TOP = 12, AREA_BOTTOM = 13, AREA_DOGBODY = 14, AREA_DOGCOLLAR = 15,
                         AREA_DOGTOY = 16, AREA_DOGHEAD = 17, AREA_DOGSADDLE = 18, AREA_DOGSHOES = 19,
                         AREA_DOGTAIL = 20, AREA_DOGEAR = 21;
    static constexpr int SEX_UNISEX = 0, SEX_BOY = 1, SEX_GIRL = 2, SEX_YES = 1, SEX_NO = 2, SEX_DOG = 4;

    /// Every item in the shop's order: the document's, then the sets. Change it only through the functions below.
    static inline std::vector<CatalogItem> CATALOG;
    static inline std::map<std::string, int> catalogIds; ///< Item key ("glasses01") to id.
    static inline bool inited = false;

    /// Replaces everything with the items of a "catalog" document and the sets. A fault is logged and answered with
    /// false; the items before it stay.
    static bool read(const std::string& json);
    static void clear();
    /// Stores an item, replacing one of the same id in its place. A positive price becomes the price of its area.
    static CatalogItem& newPuxAccessory(int catid, const std::string& modelName, const std::string& icon,
                                        const std::string& name, const std::string& desc, int price, int category,
                                        int sex, int priority, const std::vector<int>& conflicts);
    /// Adds the outfit sets, from id 3004 on.
    static void AddCatalogItems();

    static bool ItemExistsInCatalog(int id);
    static const CatalogItem* GetItem(int id);
    static int GetType(int id);
    static int GetPrice(int id);
    static int GetArea(int id);
    static std::uint32_t GetConflicts(int id);
    static std::string GetModelName(int id);
    static std::string GetName(int id);
    static std::string GetIconName(int id);
    /// A set's pieces, or the id of a single piece.
    static std::vector<int> GetItemSetArray(int id);
    static void ListItemIDs();

    /// The sets as "<wearer>_<piece>_<piece>...".
    static const std::vector<std::string>& FeaturedOutfitList();
    static void InititemsInfo();
    /// By item key; the model is "" where it follows from the icon.
    static std::string getModelName(const std::string& key);
    static std::string getIconName(const std::string& key);
};

} // namespace blorvy
