/*
 * Turns the URLs that lesson pages send into messages and carries out each one. A URL enters at
 * OnReceivedMessage, is split by parse, acknowledged to the page, and its messages then reach
 * handle in the order written. Some act at once on the sound player or the driver of the view's
 * node; others leave a value in the static fields of HtmlCommunication for other code to pick up.
 * The two encoders at the end serve the opposite direction, from the program to a page.
 */
#include "teaching/web/bridge.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/web_view.h"
#include "flow/lifetime.h"
#include "flow/settings.h"
#include "teaching/web/html_movie_player.h"
#include "teaching/web/page_driver.h"
#include "teaching/web/page_sounds.h"
#include "wire/encoding.h"

#include <algorithm>
#include <climits>

namespace blorvy {
namespace {

using Bridge = HtmlCommunication;

// These values repeat the initialisers in the header, so a new static field needs its start value
// in both places.
const ResetAtEndOf kReset{Lifetime::Learner, [] {
                              Bridge::language = "en";
                              Bridge::pageCategory = PageCategory::teaching;
                              Bridge::triggerPause = false;
                              Bridge::JSEVTQueue.clear();
                              Bridge::coinsGiven = Bridge::coinsToSay = Bridge::wbProgress = Bridge::AFKStartTime = 0;
                          }};

// "%41+b" becomes "A b". A percent sign without two valid hex digits after it is kept as it
// stands, so "50%" survives unchanged.
std::string urlDecoded(const std::string& encoded) {
    std::string plain;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const bool escapes = encoded[i] == '%' && i + 2 < encoded.size();
        if (const auto byte = escapes ? wire::fromHex(encoded.substr(i + 1, 2)) : std::nullopt) {
            plain += *byte;
            i += 2;
        } else {
            plain += encoded[i] == '+' ? ' ' : encoded[i];
        }
    }
    return plain;
}

// Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. Keys are not
// decoded, items without "=" are left out of the arguments, and a repeated key keeps its last
// value.
PageMessage parseMessage(const std::string& written) {
    const auto pieces = text::split(written, '?');
    PageMessage message{pieces[0], pieces.size() > 1 ? pieces[1] : ""};
    for (const std::string& item : text::split(message.data, '&'))
        if (const auto sides = text::split(item, '='); sides.size() >= 2) message.args[sides[0]] = urlDecoded(sides[1]);
    return message;
}

// A missing argument and one that is no number both count as 0.
int numberOf(const PageMessage& message, const std::string& name) {
    const auto found = message.args.find(name);
    return found == message.args.end() ? 0 : text::toInt(found->second).value_or(0);
}

// The driver is null for views opened by HtmlMoviePlayer; unknown names are ignored.
void handle(const PageMessage& message, SoundPlayer& sounds, GameSelector* driver) {
    const std::string& name = message.path;
    const auto isEitherForm = [&](const std::string& plain) { return name == plain || name == "webpage" + plain; };
    if (isEitherForm("gameEnd")) {
        sounds.StopAllSounds();
        if (driver) driver->complete();
    } else if (name == "playSound") {
        sounds.PlaySound(message.args);
    } else if (name == "StopSound") {
        sounds.StopSound(message.args);
    } else if (isEitherForm("SoundLength")) {
        if (driver) driver->SoundLength(SoundPlayer::SoundLegnth(message.args));
    } else if (name == "EvtListener") {
        Bridge::JSEVTQueue.push_back(urlDecoded(message.data));
    } else if (name == "loadComplete") {
        // With a driver, loading is followed through the view's whenLoaded instead.
        if (!driver) HtmlMoviePlayer::OnLoadComplete();
    } else if (name == "pause") {
        Bridge::triggerPause = true;
    } else if (name == "afkstart") {
        Bridge::AFKStartTime = -1;
    } else if (name == "SayCoin") {
        if (!sounds.IsPlayingAny()) Bridge::coinsToSay = numberOf(message, "amount");
    } else if (name == "coins") {
        // Coins add up until they are taken, while SayCoin overwrites. Adding in long and clamping
        // keeps a large amount from overflowing the int where long is wider.
        const long sum = long(Bridge::coinsGiven) + numberOf(message, "amount");
        Bridge::coinsGiven = static_cast<int>(std::clamp<long>(sum, INT_MIN, INT_MAX));
    } else if (isEitherForm("updateworkbook")) {
        Bridge::wbProgress = numberOf(message, "progress");
    }
}

} // namespace

std::optional<std::vector<PageMessage>> HtmlCommunication::parse(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == url.npos) return {};
    std::vector<PageMessage> messages;
    for (const std::string& written : text::split(text::replace(url.substr(schemeEnd), "://", ""), '*'))
        messages.push_back(parseMessage(written));
    return messages;
}

void HtmlCommunication::OnReceivedMessage(WebView& view, const std::string& url) {
    const auto messages = parse(url);
    if (!messages) return log::error("A page sent something that is no message: {}", url.substr(0, 200));
    // The page gets its answer before the messages are handled, even if their names turn out to be
    // unknown.
    view.evaluate("webview.MessageRecieved(true);");
    for (const PageMessage& message : *messages)
        if (auto* sounds = view.node().get<SoundPlayer>()) handle(message, *sounds, view.node().get<GameSelector>());
}

void HtmlCommunication::followLearnersLanguage() {
    language = LocaleSettings::LANGUAGE == "es" ? "es" : "en";
}

std::string scriptString(const std::string& text) {
    std::string literal = "\"";
    for (const char32_t character : text::decodeUtf8(text)) {
        const bool isPlain = character >= ' ' && character <= '~' && character != '"' && character != '\\';
        literal += isPlain ? std::string(1, char(character)) : fmt::format("\\u{{{:x}}}", unsigned(character));
    }
    return literal + "\"";
}

// Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 character becomes two escapes.
// The unsigned type matters, as isalnum must not be given a negative value.
std::string urlEncoded(const std::string& text) {
    std::string encoded;
    for (const unsigned char byte : text)
        encoded +=
            std::isalnum(byte) || byte == '_' || byte == '-' ? std::string(1, byte) : fmt::format("%{:02X}", byte);
    return encoded;
}

} // namespace blorvy
