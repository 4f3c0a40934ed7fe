#pragma once

#include "flow/settings.h"

#include <string>
#include <string_view>

namespace blorvy {

/// Where the account server is. The region gives the defaults, the boot document overrides them, the preference
/// "serverurl" overrides the root, and an address given for this run overrides that.
struct Endpoints : LocaleSettings {
    static inline std::string serverURL, originalServerURL;
    static inline std::string api, parentDB, loginAs, logoutAs, getAs, setAs, eventPath;
    static inline std::string getDeviceLog, checkVersion, eulaAccepted;
    static inline std::string bundleURL, clothesURL;
    static inline std::string serverVariant;

    /// Takes the defaults of `REGION`; the boot document counts as unread again.
    static void InitServerURLs();
    /// Applies a boot document. False when it is malformed; what stood before the fault still applies.
    static bool SetData(std::string_view bootDocument);
    static void SetServerURL();
    /// The region's own language, whatever the learner's.
    static std::string GetLanguage() { return REGION == "KR" || REGION == "KR_DEV" || REGION == "KR_QA" ? "kr" : "en"; }
    static bool NeedBootFile() { return !bootFileDownloaded; }
    /// For a server whose port changes with every start. Not stored; "" ends it.
    static void overrideForThisRun(std::string url);

    static std::string accountUrl(const std::string& verb) { return serverURL + api + verb; }
    static std::string eventUrl() { return serverURL + eventPath; }

private:
    static inline bool bootFileDownloaded = false;
    static inline std::string urlOfThisRun;
};

} // namespace blorvy
