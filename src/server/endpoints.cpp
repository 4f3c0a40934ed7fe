/*
 * Settles the server addresses and the switches that come with them. InitServerURLs copies the
 * region's row into the static fields, and SetData then overwrites those that the boot document
 * names, so the two must run in that order. Both end in SetServerURL, which picks the root,
 * completes it and passes it on to Common::serverAddress.
 */
#include "server/endpoints.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "foundation/native_bridge.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>

namespace blorvy {
namespace {

struct Paths {
    const char *api, *parentDB, *getAs, *setAs, *event;
};
constexpr Paths kUsualPaths{"api/registration/", "api/updateprogress", "get-avatar-data", "set-avatar-data",
                            "api/logevent/"};
// These go with a root that has no final slash: the root ending in "qa", then "/", then the verb
// "login" gives "qa/login".
constexpr Paths kKoreanQaPaths{"/", "/progress", "get-avatar", "set-avatar", "/event"};

/// No region has a hosted service, so every root is a server on this machine. The last row is for any other region.
struct Region {
    std::string_view name;
    const char *apiRoot, *contentRoot;
    // A row gives its own paths only where they differ from the usual ones.
    Paths paths = kUsualPaths;
};
constexpr Region kRegions[] = {
    {"NEW", "https://localhost:8470/", "https://localhost:8470/content/"},
    {"USA", "https://localhost:8470/", "https://localhost:8470/content/"},
    {"QA", "http://localhost:8471/", "https://localhost:8470/content/"},
    {"KR", "https://localhost:8472/", "https://localhost:8472/content/"},
    {"KR_DEV", "https://localhost:8472/", "https://localhost:8472/content/"},
    {"KR_QA", "https://localhost:8472/qa", "https://localhost:8472/content/", kKoreanQaPaths},
    {"DEV", "http://localhost:8470/", "https://localhost:8470/content/"},
};

/// Gathers the values from the section that "variant" names to the end of the document; the first of a name wins.
struct BootReader : pugi::xml_tree_walker {
    std::string variant, element;
    bool recording = false;
    std::map<std::string, std::string> values;

    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element) {
            // A text node has no name of its own, so the latest element visited is remembered for
            // it.
            element = node.name();
            recording = recording || element == variant;
        } else if (node.type() == pugi::node_pcdata) {
            if (element == "variant") variant = node.value();
            // An element without text yields no value, so an empty element leaves its setting
            // unchanged instead of clearing it.
            if (recording) values.emplace(element, node.value());
        }
        // Returning false would end the walk early.
        return true;
    }
};

} // namespace

void Endpoints::InitServerURLs() {
    // The search stops before the last row, and a failed search returns that very position. So the
    // result can always be dereferenced, and the last row must stay last to remain the default.
    const Region& region = *std::find_if(std::begin(kRegions), std::end(kRegions) - 1,
                                         [](const Region& row) { return row.name == REGION; });
    originalServerURL = region.apiRoot;
    api = region.paths.api;
    parentDB = region.paths.parentDB;
    getAs = region.paths.getAs;
    setAs = region.paths.setAs;
    eventPath = region.paths.event;
    loginAs = "login";
    logoutAs = "logout";
    getDeviceLog = "get-device-last-login";
    checkVersion = "checkversion";
    eulaAccepted = "accept-eula";
    bundleURL = region.contentRoot;
    // Derived only here: a boot document that gives bundleURL alone leaves clothesURL at the
    // region's address.
    clothesURL = bundleURL + "clothes/";
    serverVariant.clear();
    bootFileDownloaded = false;
    // Comes after the root and api are set, since both are read there.
    SetServerURL();
}

bool Endpoints::SetData(std::string_view bootDocument) {
    log::info("country code: {}", NCC::NativeCodeConnection::GetCountryCode());
    pugi::xml_document document;
    const auto parsed = document.load_buffer(bootDocument.data(), bootDocument.size());
    // No return here: pugixml keeps the nodes it parsed before the fault, and they are still
    // applied below.
    if (!parsed) log::error("The boot document is damaged: {}", parsed.description());
    BootReader reader;
    document.traverse(reader);

    const std::pair<const char*, std::string*> texts[] = {{"Root", &originalServerURL},
                                                          {"Api", &api},
                                                          {"ParentDB", &parentDB},
                                                          {"LoginAs", &loginAs},
                                                          {"LogoutAs", &logoutAs},
                                                          {"CheckVersion", &checkVersion},
                                                          {"GetAs", &getAs},
                                                          {"SetAs", &setAs},
                                                          {"EulaAccepted", &eulaAccepted},
                                                          {"Event", &eventPath},
                                                          {"bundleURL", &bundleURL},
                                                          {"clothesURL", &clothesURL}};
    const std::pair<const char*, bool*> switches[] = {
        {"clickToChooseRamps", &tapOnRampsEnabled},
        {"BumpAndBounceTapControl", &BumpAndBounceTapControlEnabled},
        {"SubtitlesEnabled", &subtitlesEnabled},
        {"autoPopulatingMasteredLetterSounds", &autoPopulatingMasteredLetterSounds},
        {"skipMasteredLetterSounds", &skipMasteredLetterSounds}};
    // Names are matched exactly, and a setting that the document does not name keeps its value.
    for (const auto& [key, setting] : texts)
        if (reader.values.contains(key)) *setting = reader.values[key];
    for (const auto& [key, setting] : switches)
        if (reader.values.contains(key)) *setting = reader.values[key] == "true";

    // Set for a damaged document too, so NeedBootFile answers false after any attempt.
    bootFileDownloaded = true;
    serverVariant = reader.variant;
    SetServerURL();
    return static_cast<bool>(parsed);
}

// Run again after any change to originalServerURL, api or urlOfThisRun, as serverURL is worked out
// only here. An empty preference counts like "AUTODETECT" and leaves the root from the region or
// boot document.
void Endpoints::SetServerURL() {
    const std::string chosen = urlOfThisRun.empty() ? DevicePrefs::getString("serverurl", "AUTODETECT") : urlOfThisRun;
    log::info("settingsURL = {}", chosen);
    serverURL = chosen.empty() || chosen == "AUTODETECT" || chosen == "autodetect" ? originalServerURL : chosen;
    if (!text::contains(serverURL, "http://") && !text::contains(serverURL, "https://"))
        serverURL.insert(0, "https://");
    // The slash is added only when neither side has one, so the usual "api/registration/" gets
    // one, while the path "/" leaves the root alone.
    if (!serverURL.ends_with('/') && !api.starts_with('/')) serverURL += '/';
    // A copy, so it has to be taken after the last change to serverURL.
    Common::serverAddress = serverURL;
}

// Takes effect at once for the account and event addresses; bundleURL and clothesURL are not
// touched.
void Endpoints::overrideForThisRun(std::string url) {
    urlOfThisRun = std::move(url);
    SetServerURL();
}

} // namespace blorvy
