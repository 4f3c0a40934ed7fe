/*
 * Stores learning events as encrypted lines and sends them off in batches. New events are appended
 * at the end of the file, a batch is read from its start, and a line stays there until
 * logEventClear is given that same line back. To make this possible, SendBatchEvents hangs the raw
 * lines on the request, so events stored while it is under way are kept for the next one.
 */
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "server/encryption.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/offline_copy.h"
#include "server/request.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/envelope.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace blorvy::server {
namespace {

/// Keeps a request small after a long time offline; the rest goes with the next one.
constexpr std::size_t kLargestBatch = 5000;

std::vector<std::string> storedRecords() {
    return text::lines(files::read(files::dataFolder() / kEventsFile).value_or(""));
}

} // namespace

void logEventAdd(const std::string& json) {
    const auto path = files::dataFolder() / kEventsFile;
    const std::string line = EncryptionHelper::Encrypt(text::replace(json, "\n", " ")) + "\n";
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Seeking to one byte before the end fails for a missing file and for an empty one, so both
    // are started afresh with this line.
    if (!file || !file.seekg(-1, std::ios::end)) {
        files::write(path, line);
        return;
    }
    // A line torn by a crash must not swallow this one.
    const bool torn = file.get() != '\n';
    // A seek is required between reading and writing on the same stream.
    file.seekp(0, std::ios::end);
    if (!(file << (torn ? "\n" : "") << line << std::flush)) log::error("Could not save event.\n{}", path.string());
}

EventBatch GetSavedEvents() {
    EventBatch batch{.records = storedRecords()};
    // The oldest lines go first: 12000 stored events leave in batches of 5000, 5000 and 2000.
    batch.records.resize(std::min(batch.records.size(), kLargestBatch));
    std::vector<std::string> events;
    for (const std::string& record : batch.records) {
        const auto event = EncryptionHelper::Decrypt(record);
        // Written anew, because the parser stops at a zero byte and what follows would spoil the batch.
        if (const auto parsed = event ? wire::parseJson(*event) : std::nullopt)
            events.push_back(wire::withToken(wire::toText(*parsed), GetTokenStr()));
        else
            log::warning("A damaged line of {} is skipped.", kEventsFile);
    }
    if (!events.empty()) batch.json = "[" + text::join(events, ",") + "]";
    return batch;
}

void logEventClear(const std::vector<std::string>& records) {
    const std::set<std::string_view> accepted(records.begin(), records.end());
    std::string rest;
    for (const std::string& record : storedRecords())
        if (!accepted.contains(record)) rest += record + "\n";
    if (rest.empty())
        deleteFile(kEventsFile);
    else
        files::write(files::dataFolder() / kEventsFile, rest);
}

void SendBatchEvents() {
    // Stored lines remain in the file while their batch is pending, so a second batch would send
    // them twice.
    const auto isPendingBatch = [](const auto& request) {
        return request->type == QZevent::EVENT_BATCH && !request->IsObsolete();
    };
    if (!Common::InternetAvailable() || !Duvazuz::isOnline ||
        std::any_of(reqList.begin(), reqList.end(), isPendingBatch))
        return;
    EventBatch batch = GetSavedEvents();
    if (batch.json.empty()) return;
    AddEvent(Endpoints::eventUrl(), QZevent::EVENT_BATCH, std::move(batch.json)).eventRecords =
        std::move(batch.records);
}

} // namespace blorvy::server
