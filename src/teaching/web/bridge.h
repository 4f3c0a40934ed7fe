#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blorvy {

class WebView;

enum class PageCategory { teaching, storybot, picturewalk, warmup, outline, showtime, workbook, undefined };

/// One message of a page: "coins?amount=2".
struct PageMessage {
    using Arguments = std::map<std::string, std::string>;

    std::string path;
    std::string data; ///< the query, still encoded
    Arguments args;
};

/// What the lesson pages say to the program. All of it returns to these values when the learner signs out.
struct HtmlCommunication {
    static inline std::string language = "en"; ///< or "es"
    static inline PageCategory pageCategory = PageCategory::teaching;
    static inline bool triggerPause = false;
    static inline std::vector<std::string> JSEVTQueue;

    // The workbook takes these and sets them back to 0.
    static inline int coinsGiven = 0, coinsToSay = 0, wbProgress = 0;
    static inline int AFKStartTime = 0; ///< -1 after a sign of life

    /// The messages of "scheme://first?a=1*second"; none when it is no such URL.
    static std::optional<std::vector<PageMessage>> parse(const std::string& url);
    /// Acknowledges and handles them, with the sound player and the driver on the view's node.
    static void OnReceivedMessage(WebView& view, const std::string& url);
    static void followLearnersLanguage();
};

/// The text as a string literal of a page's script.
std::string scriptString(const std::string& text);
/// The text as a value in a page's address.
std::string urlEncoded(const std::string& text);

} // namespace blorvy
