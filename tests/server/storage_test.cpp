/*
 * Exercises what the program keeps in its data folder, namely encrypted records, logged events,
 * the saved login, blob copies and recordings, and the settings it takes from the boot document.
 * The tests write either through the program's own functions or as raw text, to imitate older or
 * damaged files, and read the result back through the functions that the program uses. Where
 * events, recordings, old files or the boot document are involved, Duvazuz::create() runs before
 * they are read.
 */
#include "engine/preferences.h"
#include "server/encryption.h"
#include "server/endpoints.h"
#include "server/events.h"
#include "server/offline_copy.h"
#include "server/recordings.h"
#include "server/session.h"
#include "support/engine_fixture.h"
#include "wire/packed_blob.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace blorvy::server {
namespace {

using Storage = test::EngineTest;
namespace fs = std::filesystem;

TEST_F(Storage, RecordsAreFreshEachTimeAndBoundToTheInstallation) {
    using namespace EncryptionHelper;
    EXPECT_NE(Encrypt("same"), Encrypt("same"));
    // 44 characters of Base64 carry at most 33 bytes, so even an empty text becomes a record with
    // a body.
    EXPECT_EQ(Encrypt("").size(), 44);
    EXPECT_EQ(Decrypt(Encrypt("")), "");
    // A missing text stays distinct from an empty one: it comes back as no value, not as "".
    EXPECT_FALSE(Decrypt(Encrypt(std::nullopt)));
    // "AAAA" is valid Base64, but its three bytes are too few for a record.
    for (const char* damaged : {"", "not Base64!", "AAAA"}) EXPECT_FALSE(Decrypt(damaged)) << damaged;
    EXPECT_EQ(fs::status(data.path() / "passphrase").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const std::string record = Encrypt("secret");
    const test::TemporaryFolder elsewhere;
    files::setDataFolder(elsewhere.path());
    // The other folder has its own passphrase. The check accepts no result as well as wrong text;
    // it rules out only the original. Back in the first folder, the old passphrase opens the
    // record again.
    EXPECT_NE(Decrypt(record), "secret");
    files::setDataFolder(data.path());
    EXPECT_EQ(Decrypt(record), "secret");
}

TEST_F(Storage, ATornEventCostsOnlyItselfAndOnlyAcceptedEventsAreDropped) {
    Duvazuz::create();
    logEventAdd(R"({"token":"old","n":1})");
    // The torn line has no line end, so the next event must not be joined to it. Both whole events
    // survive; the stored token is replaced in the first, and the second, which had none, gets
    // none.
    std::ofstream(data.path() / kEventsFile, std::ios::app) << "half a li";
    logEventAdd(R"({"n":2})");
    const EventBatch sent = GetSavedEvents();
    EXPECT_EQ(sent.json, R"([{"token":"TOKEN_UNDEFINED","n":1},{"n":2}])");

    // This event arrives after the batch was taken. Clearing nothing drops nothing, and clearing
    // the same batch twice must not cost the newcomer its place.
    logEventAdd(R"({"n":3})");
    logEventClear({});
    logEventClear(sent.records);
    logEventClear(sent.records);
    EXPECT_EQ(GetSavedEvents().json, R"([{"n":3}])");
}

TEST_F(Storage, PlainCopiesOfEarlierVersionsAreEncrypted) {
    // The mark "$empty" in the last line is read back as an empty school pass. The blob file below
    // has Windows line ends, which must not end up in the values.
    files::write(data.path() / "savedlogin.txt", "a@b.c\ndigest\n{}\n$empty\n");
    files::write(data.path() / "savedblob.txt", "7\r\nblob\r\n1_2\r\n");
    files::write(data.path() / "savedevents.txt", "{\"n\":1}\n");
    Duvazuz::create();
    EXPECT_EQ(readSavedLogin().value().digest, "digest");
    EXPECT_EQ(readSavedLogin().value().schoolPass, "");
    EXPECT_EQ(readBlobFile(kSavedBlobFile).value().outfit, "1_2");
    EXPECT_EQ(GetSavedEvents().json, R"([{"n":1}])");
    EXPECT_FALSE(fs::exists(data.path() / "savedlogin.txt"));
}

TEST_F(Storage, UnsentWorkWaitsForItsOwnAccount) {
    writeSavedLogin({"first@example.org"});
    writeBlobFile(kReferenceBlobFile, {1, wire::packBlob("[[on the server]]")});
    // The saved copy differs from the reference copy, so account 1 has work that the server lacks.
    // It is out of reach while the second login is in place and readable again once the first
    // returns.
    writeBlobFile(kSavedBlobFile, {1, wire::packBlob("[[unsent]]")});
    writeSavedLogin({"second@example.org"});
    EXPECT_FALSE(offlineDataExists());
    EXPECT_FALSE(readBlobFile(unsentBlobFile(1)));
    writeSavedLogin({"first@example.org"});
    EXPECT_EQ(readBlobFile(unsentBlobFile(1)).value().blob, wire::packBlob("[[unsent]]"));
}

// A save in the middle of play, as after an answer, must not hold the frame for the disk: a sync of a busy or slow one
// takes tens of milliseconds. What was saved is read whole at once, and is on the disk before the game ends.
TEST_F(Storage, ASaveIsReadAtOnceAndOnTheDiskBeforeTheEndWithoutTheStepWaitingForTheDisk) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSlowDisk = std::chrono::milliseconds(150);
    std::mutex mutex;
    std::vector<std::string> synced;                                               // what was on the disk, in turn
    ASSERT_TRUE(writeBlobFile(kSavedBlobFile, {1, wire::packBlob("[[before]]")})); // with its key, written once
    files::syncWith([&](int file) {
        std::this_thread::sleep_for(kSlowDisk);
        struct stat facts {};
        fstat(file, &facts);
        // The syncs may run on another thread than the test, so the list is guarded.
        const std::scoped_lock lock(mutex);
        synced.emplace_back(S_ISDIR(facts.st_mode) ? "folder" : "file");
        return 0;
    });
    const auto start = Clock::now();
    for (const char* blob : {"[[first]]", "[[second]]"})
        ASSERT_TRUE(writeBlobFile(kSavedBlobFile, {1, wire::packBlob(blob)}));
    DevicePrefs::setInt("anything", 1);
    DevicePrefs::save();
    const auto waited = Clock::now() - start;
    EXPECT_EQ(readBlobFile(kSavedBlobFile).value().blob, wire::packBlob("[[second]]"));
    // Three files with two syncs each would take 900 ms if the saves waited; the limit is the
    // length of a single one.
    EXPECT_LT(waited, kSlowDisk) << "the saves waited for the disk";
    // Must come before the list is compared and before the function is taken away, since that
    // function refers to local variables of this test.
    files::finishWriting();
    files::syncWith(nullptr);
    // Each file, then its folder, which holds its new name.
    EXPECT_EQ(synced, (std::vector<std::string>{"file", "folder", "file", "folder", "file", "folder"}));
}

TEST_F(Storage, ABadLineOfTheUploadListCostsNoRecording) {
    Duvazuz::create();
    EXPECT_FALSE(Duvazuz::storeRecording("1_../../escape", "wav"));
    Duvazuz::storeRecording("1_lesson3_q1", "listed");
    // The first resume drops the two bad lines and keeps the good one, though it lacks a line end.
    // The second recording is never listed, so the next resume deletes it.
    files::write(data.path() / kUploadListFile, "nonsense\n1_../passphrase\n1_lesson3_q1");
    resumeUploads();
    Duvazuz::storeRecording("1_lesson3_q2", "done with");
    resumeUploads();
    EXPECT_EQ(files::read(data.path() / kUploadListFile), "1_lesson3_q1");
    EXPECT_EQ(Duvazuz::loadRecording("1_lesson3_q1"), "listed");
    EXPECT_EQ(Duvazuz::loadRecording("1_lesson3_q2"), "");
}

TEST_F(Storage, TheBootDocumentIsReadFromItsVariantOn) {
    Duvazuz::create();
    // The section before the variant's own is passed over. From there on the first value wins, so
    // the later Root changes nothing, while LoginAs is still taken from the section after it.
    // "True" with a capital does not count as true.
    EXPECT_TRUE(Endpoints::SetData("<b><variant>qa</variant><new><Root>wrong</Root></new>"
                                   "<qa><Root>qa.example.org/</Root><SubtitlesEnabled>True</SubtitlesEnabled></qa>"
                                   "<rest><Root>later</Root><LoginAs>enter</LoginAs></rest></b>"));
    EXPECT_EQ(Endpoints::accountUrl(Endpoints::loginAs), "https://qa.example.org/api/registration/enter");
    EXPECT_FALSE(Endpoints::subtitlesEnabled);

    DevicePrefs::setString("serverurl", "http://localhost:9");
    // The broken end makes the call return false, but the setting read before it has already taken
    // effect. The address in the preferences takes the place of the Root.
    EXPECT_FALSE(Endpoints::SetData("<b><variant>a</variant><a><SubtitlesEnabled>true</SubtitlesEnabled><broken"));
    EXPECT_TRUE(Endpoints::subtitlesEnabled);
    EXPECT_EQ(Endpoints::eventUrl(), "http://localhost:9/api/logevent/");
}

} // namespace
} // namespace blorvy::server
