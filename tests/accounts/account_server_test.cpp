/*
 * Tests an AccountServer and its AccountStore from outside: by HTTP requests on loopback, by
 * direct calls on the store, and by further SQLite connections to the same accounts.db that lock,
 * change or garble it. Definitions of scrypt and of SQLite's prepare and exec functions stand
 * before the libraries' own, note the call and pass it on, which lets tests see which threads hash
 * and how many statements are prepared. Those notes belong to the whole process, so a test clears
 * them or compares counts from before and after. Most server tests share a fixture with one
 * account, one learner who holds `kOld`, and a session's token; tests that need other options, an
 * empty folder or a process of their own build their own server or store.
 */
#include "accounts/account_server.h"
#include "accounts/password.h"
#include "support/certificate.h"
#include "support/folders.h"
#include "wire/crc32.h"
#include "wire/encoding.h"
#include "wire/packed_blob.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {
// Guards `gHashingThreads` alone; the two counters are atomic and are read without it.
std::mutex gCallsMutex;
std::set<std::thread::id> gHashingThreads;
std::atomic<int> gHashes = 0;
std::atomic<int> gPrepared = 0;
// One for each thread, since a script on one thread must not hide a statement that another thread
// prepares at the same moment.
thread_local bool tRunningScript = false;

// Finds the definition that comes after this program's own in the order in which libraries are
// searched, which is the library's. A plain call by name would come back to the wrapper and never
// end.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

// Defined here, these are called first: each password hash notes the thread it runs on, and each statement prepared
// from outside a script is counted.
extern "C" int EVP_PBE_scrypt(const char* pass, size_t passLength, const unsigned char* salt, size_t saltLength,
                              uint64_t cost, uint64_t blockSize, uint64_t lanes, uint64_t memory, unsigned char* key,
                              size_t keyLength) {
    using Hash = int (*)(const char*, size_t, const unsigned char*, size_t, uint64_t, uint64_t, uint64_t, uint64_t,
                         unsigned char*, size_t);
    // Looked up at the first call and kept; the language lets only one thread initialise it,
    // however many hash at once.
    static const auto hash = next<Hash>("EVP_PBE_scrypt");
    {
        // Held only for the note, not for the hash: hashes on several threads would otherwise run
        // one after the other, and the tests of their running side by side and of their pace would
        // measure this lock.
        const std::lock_guard lock(gCallsMutex);
        gHashingThreads.insert(std::this_thread::get_id());
    }
    // Counted before the work begins, so a hash still under way when a test reads the counter is
    // in it.
    ++gHashes;
    return hash(pass, passLength, salt, saltLength, cost, blockSize, lanes, memory, key, keyLength);
}

extern "C" int sqlite3_prepare_v2(sqlite3* connection, const char* sql, int bytes, sqlite3_stmt** statement,
                                  const char** tail) {
    using Prepare = int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
    static const auto prepare = next<Prepare>("sqlite3_prepare_v2");
    // Adds 1 outside a script and 0 inside one. `sqlite3_exec` prepares each statement of its
    // script anew, and those say nothing of whether the store keeps its own.
    gPrepared += !tRunningScript;
    return prepare(connection, sql, bytes, statement, tail);
}

extern "C" int sqlite3_prepare_v3(sqlite3* connection, const char* sql, int bytes, unsigned flags,
                                  sqlite3_stmt** statement, const char** tail) {
    using Prepare = int (*)(sqlite3*, const char*, int, unsigned, sqlite3_stmt**, const char**);
    static const auto prepare = next<Prepare>("sqlite3_prepare_v3");
    gPrepared += !tRunningScript;
    return prepare(connection, sql, bytes, flags, statement, tail);
}

extern "C" int sqlite3_exec(sqlite3* connection, const char* sql, int (*callback)(void*, int, char**, char**),
                            void* argument, char** error) {
    using Run = int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);
    static const auto run = next<Run>("sqlite3_exec");
    // True only for the outermost script on this thread. One run from the callback of another
    // finds the flag already set and leaves it set, so that the rest of the outer script still
    // goes uncounted.
    const bool outer = !std::exchange(tRunningScript, true);
    const int status = run(connection, sql, callback, argument, error);
    if (outer) tRunningScript = false;
    return status;
}

namespace blorvy::accounts {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using wire::Json;

const std::string R = "/api/registration/", kEvents = "/api/logevent/",
                  kSync = "/sync/registration/upload-offline-data/";
// The fixture adds this account with capitals in its e-mail and signs in with this spelling, so
// each test also relies on the case not mattering. The "+" would become a space if a body were
// form-decoded. What a client sends as its password is the MD5 digest in hexadecimal, not the
// password.
const std::string kEmail = "pat+kids@example.org", kDigest = wire::md5Hex("secret");
// Neither carries a save time, so wherever stamps are compared both count as 0.
const std::string kOld = wire::packBlob("[[old]]"), kNew = wire::packBlob("[[new]]");

// Gives an empty string for a file that cannot be opened as well as for an empty one.
std::string bytesOf(const std::filesystem::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

/// Files opened while it lives are SQLite's own, but a sync of a database file (not of its log) waits while the gate is
/// closed, as a disk busy with other programs' writing holds it up.
class GatedDisk {
public:
    // With no name SQLite gives its default, here the real file system. It must be found before
    // this one is registered, which then takes its place as the default.
    GatedDisk() : real(sqlite3_vfs_find(nullptr)) {
        // A copy keeps the real functions for all but opening: deleting, locating and the rest go
        // on as before.
        vfs = *real;
        vfs.zName = "gated";
        // SQLite allocates this many bytes for each file that it opens: our `File` first, the real
        // one's own structure right behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        // SQLite takes a plain function pointer, so the lambda captures nothing and finds its
        // object through `pAppData`.
        vfs.xOpen = [](sqlite3_vfs* self, const char* name, sqlite3_file* opened, int flags, int* outFlags) {
            auto& disk = *static_cast<GatedDisk*>(self->pAppData);
            auto* file = reinterpret_cast<File*>(opened);
            file->disk = &disk;
            file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
            // Set for the database itself and not for its log, whose syncs must pass the closed
            // gate or no commit could end.
            file->isDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
            // The real open is given `real` and not the copy, whose `pAppData` and file size are
            // ours.
            const int status = disk.real->xOpen(disk.real, name, file->inner, flags, outFlags);
            // SQLite closes any file whose methods are set, even when opening it failed. They are
            // therefore set exactly when the real file has its own, so that a close always finds
            // something to forward to.
            file->base.pMethods = file->inner->pMethods ? &kMethods : nullptr;
            return status;
        };
        // The 1 makes it the default, so that stores opened from now on use it without being told;
        // connections already open keep the file system they have.
        sqlite3_vfs_register(&vfs, 1);
    }
    GatedDisk(const GatedDisk&) = delete;
    GatedDisk& operator=(const GatedDisk&) = delete;
    // Opens the gate first, so that no sync stays waiting, and makes the real file system the
    // default again before taking this one away. Each file opened through it points back to this
    // object, so every such connection must be closed before: a test declares the disk before its
    // store.
    ~GatedDisk() {
        open();
        sqlite3_vfs_register(real, 1);
        sqlite3_vfs_unregister(&vfs);
    }

    // Holds only syncs that come from now on; one that has passed the gate already goes on.
    void close() {
        const std::lock_guard lock(mutex);
        isClosed = true;
    }
    void open() {
        const std::lock_guard lock(mutex);
        isClosed = false;
        changed.notify_all();
    }
    /// Whether a sync comes to the closed gate within the time.
    bool syncWaits(std::chrono::seconds within) {
        // The condition is looked at before waiting, so a sync that came before this call counts
        // too.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, within, [this] { return syncsWaiting > 0; });
    }

private:
    // `base` must stay the first member: SQLite knows the file only as an `sqlite3_file*`, which
    // is cast to this type and back.
    struct File {
        sqlite3_file base;
        GatedDisk* disk;
        sqlite3_file* inner;
        bool isDatabase;
    };
    static sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->inner; }
    // Waits with the disk's mutex released by the condition variable, and runs the real sync with
    // no lock held, so that the gate can be opened, closed and watched in the meantime.
    static int sync(sqlite3_file* opened, int flags) {
        const File& file = *reinterpret_cast<File*>(opened);
        if (file.isDatabase) {
            std::unique_lock lock(file.disk->mutex);
            // While the gate is open, this and the decrement below happen under one hold of the
            // lock, so `syncWaits` sees a count above 0 only for syncs that a closed gate stopped.
            ++file.disk->syncsWaiting;
            file.disk->changed.notify_all();
            file.disk->changed.wait(lock, [&] { return !file.disk->isClosed; });
            --file.disk->syncsWaiting;
        }
        return file.inner->pMethods->xSync(file.inner, flags);
    }
    // The entries stand in the order of SQLite's structure. The 3 says that those for shared
    // memory, which a write-ahead log needs, and for mapped pages are there as well. Each passes
    // on `inner(f)`, since the real functions expect their own structure and not ours; only `sync`
    // does anything more.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); },
        [](sqlite3_file* f, void* data, int size, sqlite3_int64 at) {
            return inner(f)->pMethods->xRead(inner(f), data, size, at);
        },
        [](sqlite3_file* f, const void* data, int size, sqlite3_int64 at) {
            return inner(f)->pMethods->xWrite(inner(f), data, size, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); },
        sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); },
        [](sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); },
        [](sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); },
        [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); },
        [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); },
        [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
            return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, at);
        },
        [](sqlite3_file* f, int offset, int count, int flags) {
            return inner(f)->pMethods->xShmLock(inner(f), offset, count, flags);
        },
        [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); },
        [](sqlite3_file* f, int remove) { return inner(f)->pMethods->xShmUnmap(inner(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int size, void** data) {
            return inner(f)->pMethods->xFetch(inner(f), at, size, data);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* data) { return inner(f)->pMethods->xUnfetch(inner(f), at, data); },
    };

    sqlite3_vfs* real;
    sqlite3_vfs vfs{};
    // Guards `isClosed` and `syncsWaiting`.
    std::mutex mutex;
    // Signals both ways, that a sync has come to the gate and that the gate has opened, so every
    // notification goes to all waiters, each of which looks at its own condition.
    std::condition_variable changed;
    bool isClosed = false;
    int syncsWaiting = 0;
};

// One account with the learner Sam, who holds `kOld`, and a server with a session for it. Each
// test gets its own folder, store and server, so ids and tokens start afresh and nothing that one
// test leaves on disk reaches another.
class AccountServerTest : public testing::Test {
protected:
    AccountServerTest() {
        store.addAccount("Pat+Kids@example.org", "secret");
        sam = store.addLearner(kEmail, {.name = "Sam Lee", .gender = "F", .recording = true});
        store.storeBlob(sam, {kOld});
        // A sign-in by HTTP, so the server must be running by now. `at` throws when the reply has
        // no token, which fails the test here rather than at some later request.
        token = signIn().at("token");
    }

    // Sends the body with whatever checksum it is given, so that a wrong one can be tried. Each
    // call opens a connection of its own, as the server answers one request on each. Without any
    // reply it gives text that is no JSON, so `post` throws on it instead of passing on an empty
    // result.
    std::string postBytes(const std::string& path, const std::string& body, const std::string& checksum) {
        const auto reply = httplib::Client("127.0.0.1", server.port())
                               .Post(path, {{"Qzchecksum", checksum}}, body, "application/x-www-form-urlencoded");
        return reply ? reply->body : "no reply";
    }
    std::string postBytes(const std::string& path, const std::string& body) {
        return postBytes(path, body, wire::checksumHeader(body));
    }
    // The JSON follows "json=" as it is, without form encoding; the server has to take "%", "+"
    // and "&" in it literally.
    Json post(const std::string& path, const Json& body) { return Json::parse(postBytes(path, "json=" + body.dump())); }
    Json signIn(const std::string& digest = kDigest) {
        return post(R + "login", {{"email", kEmail}, {"password", digest}});
    }
    // A save that succeeds unless `extra` changes it: its members replace those of the same name,
    // so `save({{"avatarId", stranger}})` differs from a good save in that one thing. It names no
    // `refAvatarData`, as a game does that does not say which copy it went on from.
    Json save(Json extra = Json::object()) {
        Json body = {{"avatarId", sam}, {"token", token}, {"avatarData", kNew}, {"avatarOutfit", "2_12"}};
        body.update(extra);
        return post(R + "set-avatar-data", body);
    }
    // Two events for the same learner and type are equal in everything, the timestamp too, so a
    // test can send the same one again. The details hold characters that form-decoding would
    // change: "%41+&" would come out as "A &".
    Json event(int learner, const char* type = "PUX_INFO") const {
        return {{"timestamp", 5},
                {"token", token},
                {"puxId", learner},
                {"eventTypeToken", type},
                {"eventDetails", {{"a", "%41+&"}}}};
    }
    // A learner of another account, which the fixture's token and password give no right to.
    int addStranger() {
        store.addAccount("other@example.org", "other");
        return store.addLearner("other@example.org", {.name = "Kim"});
    }

    // The order matters: the store opens the folder and the server uses the store, and they are
    // destroyed the other way round, so the server has stopped before the store closes and the
    // folder goes last.
    test::TemporaryFolder folder;
    AccountStore store{folder.path()};
    AccountServer server{store};
    int sam = 0;
    std::string token;
};

TEST_F(AccountServerTest, ListsLearnersAndKeepsProfiles) {
    const Json reply = signIn();
    // Compared as text and not as parsed JSON, so the order of the members is tested as well.
    EXPECT_THAT(
        reply.dump(),
        testing::StartsWith(R"({"status":0,"enumName":"OK","description":"Operation Successful","messageCode":"0",)"));
    EXPECT_EQ(reply["classes"], Json::array());
    EXPECT_EQ(reply["childAccounts"].dump(),
              R"([{"avatarId":1,"puxName":"Sam","puxGender":"F","firstName":"Sam","lastName":"Lee",)"
              R"("languageVariant":"en-US","enableWorkbooks":"1","enableKFGCRecording":1}])");
    EXPECT_EQ(postBytes(R + "checkversion", R"(json={"content":"DORerirur1_1.5.312"})"), "");

    EXPECT_EQ(save()["status"], 0);
    // A second store on the same folder reads through a connection of its own, so the profile must
    // have reached the database and not just the first store's memory.
    EXPECT_EQ(AccountStore(folder.path()).blob(sam), kNew);
    // The name and the class both hold words that must not appear as they stand in a reply's text.
    const int newcomer = store.addLearner(kEmail, {.name = "Bad request", .className = "Bad request"});
    EXPECT_EQ(post(R + "get-avatar-data", {{"avatarId", newcomer}, {"token", token}})["avatarData"], "");

    // The raw text must lack the words while the parsed JSON gives them back unchanged, which only
    // an escaped spelling does. The list of classes also shows a rule: it was empty while no
    // learner had a class, and now begins with "No class" under the id 0.
    const std::string text = postBytes(R + "login", "json=" + Json{{"email", kEmail}, {"password", kDigest}}.dump());
    EXPECT_THAT(text, Not(HasSubstr("Bad request")));
    EXPECT_EQ(Json::parse(text)["classes"].dump(), R"([{"name":"No class","id":"0"},{"name":"Bad request","id":"1"}])");
}

// All the requests are sent while the table of cases is built, and the loop only looks at the
// replies. The checks after it then show that none of them, in whatever order, changed a profile,
// and that the server still takes a good save.
TEST_F(AccountServerTest, RefusesBadRequestsChangesNothingAndServesOn) {
    const int stranger = addStranger();
    // The good save is the basis for the cases that spoil something outside its JSON. The last two
    // of those get a checksum that fits their changed bytes, so it is not the checksum that they
    // fail on.
    const std::string path = "../../etc/passwd",
                      goodSave = "json=" + Json{{"avatarId", sam}, {"token", token}, {"avatarData", kNew}}.dump();
    // Signs in rightly to the own account but names the stranger's learner, so only the check of
    // whose learner it is can refuse it.
    const Json offline = {{"email", kEmail},
                          {"password", kDigest},
                          {"avatarId", stranger},
                          {"avatarData", kNew},
                          {"isAvatarDataChanged", 1}};
    // Each case has its name, the reply and the status expected. For "blob CRC" two digits go and
    // two come, which keeps the number of digits and shifts all of them by one, so that header and
    // stream no longer agree. "Stranger's login" is refused as a whole, unlike the stranger's
    // other events, which are passed over.
    const std::tuple<const char*, Json, int> cases[] = {
        {"checksum", Json::parse(postBytes(R + "set-avatar-data", goodSave, "1")), 31},
        {"broken JSON", Json::parse(postBytes(R + "set-avatar-data", goodSave.substr(0, 40))), 19},
        {"100 MB", Json::parse(postBytes(R + "set-avatar-data", goodSave + std::string(100'000'000, ' '))), 19},
        {"unknown verb", post(R + "drop", Json::object()), 2},
        {"stranger's save", save({{"avatarId", stranger}}), 7},
        {"stranger's fetch", post(R + "get-avatar-data", {{"avatarId", stranger}, {"token", token}}), 7},
        {"stranger's login", post(kEvents, Json::array({event(stranger, "PUX_LOGIN")})), 7},
        {"stranger's upload", post(kSync, offline), 7},
        {"blob CRC", save({{"avatarData", "f" + kNew.substr(2) + "f"}}), 8},
        {"empty blob", save({{"avatarData", ""}}), 8},
        {"path as id", save({{"avatarId", path}}), 6},
        {"path as token", save({{"token", path}}), 27},
        {"path as outfit", save({{"avatarOutfit", path}}), 8},
        {"path as content", post(R + "get-upload-link", {{"token", token}, {"avatarId", sam}, {"contentId", path}}),
         24},
        {"SQL as e-mail", post(R + "login", {{"email", "' OR 1=1 --"}, {"password", kDigest}}), 4},
        {"password", signIn("wrong"), 4},
        {"school", post(R + "login", {{"email", ""}, {"password", ""}, {"cleverlogin", "x"}}), 2},
    };
    for (const auto& [name, reply, status] : cases) {
        EXPECT_EQ(reply["status"], status) << name;
        EXPECT_EQ(reply["messageCode"], "0") << name;
        // A refusal must not carry a profile, neither the own one nor that of the learner asked
        // for.
        EXPECT_FALSE(reply.contains("avatarData")) << name;
    }
    // Read from the store and not from the server, whose answers are what is being tested.
    EXPECT_EQ(store.blob(sam), kOld);
    EXPECT_EQ(store.blob(stranger), "");
    EXPECT_EQ(save()["status"], 0);
}

TEST_F(AccountServerTest, KeepsEachOwnEventOnceHoweverOftenItIsSent) {
    const int stranger = addStranger();
    // Two equal events in one request are two events, and both are kept; the stranger's is left
    // out without failing the request.
    EXPECT_EQ(post(kEvents, {event(sam), event(sam), event(stranger)})["status"], 0);
    // The same request again with one event more. The two equal ones are known by now and only the
    // new one is added, which makes three; counting equal events within a request as one would
    // make two.
    EXPECT_EQ(post(kEvents, {event(sam), event(sam), event(stranger), event(sam, "PUX_ONLINE")})["status"], 0);
    ASSERT_EQ(store.events(sam).size(), 3);
    EXPECT_EQ(store.events(sam)[0].details, R"({"a":"%41+&"})"); // not form-decoded
    EXPECT_TRUE(store.events(stranger).empty());
}

TEST_F(AccountServerTest, TakesOfflineWorkWithoutASession) {
    // The fixture's token is worth nothing from here on. The upload carries the e-mail and the
    // password itself, and that has to be enough.
    server.expireSessions();
    Json body = {{"email", kEmail},
                 {"password", kDigest},
                 {"avatarId", sam},
                 {"avatarData", kNew},
                 {"savedEvents", Json::array({event(sam)})},
                 {"isAvatarDataChanged", 0}};
    // With the flag at 0 the profile that came along is left alone, although the request succeeds
    // and its event is kept.
    EXPECT_EQ(post(kSync, body)["status"], 0);
    EXPECT_EQ(store.blob(sam), kOld);
    body["isAvatarDataChanged"] = 1;
    EXPECT_EQ(post(kSync, body)["status"], 0);
    EXPECT_EQ(store.blob(sam), kNew);
    // The second request brought the same event again, and it is still there once.
    EXPECT_EQ(store.events(sam).size(), 1);
}

// An upload that names the held copy as its reference is taken whatever its stamp says; otherwise
// the later stamp wins. With 200 held, 100 is taken when it went on from the held copy and refused
// when it did not, and 300 is taken either way.
TEST_F(AccountServerTest, OfflineWorkFromAnOlderCopyReplacesOnlyOlderProfiles) {
    const std::string held = wire::packBlob(wire::addTimestamp("[[held]]", 200));
    const std::string earlier = wire::packBlob(wire::addTimestamp("[[earlier]]", 100)),
                      later = wire::packBlob(wire::addTimestamp("[[later]]", 300));
    struct Case {
        std::string upload, reference;
        bool isTaken;
    };
    const Case cases[] = {
        {earlier, held, true},  // went on from what is held
        {earlier, kOld, false}, // from an older copy, and saved before what is held
        {later, kOld, true},    // from an older copy, but saved after it
        {earlier, "", false},   // from a copy that it does not name
    };
    for (const auto& [upload, reference, isTaken] : cases) {
        // Each case starts from the same held profile, whatever the one before left behind.
        store.storeBlob(sam, {held});
        Json body = {{"email", kEmail},
                     {"password", kDigest},
                     {"avatarId", sam},
                     {"avatarData", upload},
                     {"isAvatarDataChanged", 1}};
        // An empty reference stands for a request that has no such member, not for one with an
        // empty value.
        if (!reference.empty()) body["refAvatarData"] = reference;
        const Json reply = post(kSync, body);
        EXPECT_EQ(reply["status"], 0);
        EXPECT_EQ(store.blob(sam), isTaken ? upload : held) << wire::Inflate(upload).value();
        // A device whose upload lost is given the held profile in the reply, so that it can go on
        // from it; one whose upload was taken is given none.
        EXPECT_EQ(reply.value("avatarData", ""), isTaken ? "" : held);
    }
}

TEST_F(AccountServerTest, AStampThatNoClockCouldGiveOutranksNoRealWork) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // Takes the stamp as text, because `addTimestamp` takes an integer and could write neither
    // "inf" nor "nan".
    const auto stamped = [](std::string_view stamp) {
        return wire::packBlob(fmt::format("[[held][savetimeutc {}]]", stamp));
    };
    // The first lies thirty years ahead, and 1e308 is a finite number but far beyond the day's
    // allowance; the other two are not finite. All of them must count as 0, as if the profile had
    // no stamp.
    for (const std::string& held :
         {std::to_string(now + 30LL * 365 * 24 * 3600), std::string("1e308"), std::string("inf"), std::string("nan")}) {
        // A play of its own for each, since the same one sent again would be taken for one whose answer was lost.
        const std::string real = wire::packBlob(wire::addTimestamp(fmt::format("[[upload after {}]]", held), now - 60));
        store.storeBlob(sam, {stamped(held)});
        // From an older copy, as a device that was offline while the other saved.
        const Json reply = post(kSync, {{"email", kEmail},
                                        {"password", kDigest},
                                        {"avatarId", sam},
                                        {"avatarData", real},
                                        {"refAvatarData", kOld},
                                        {"isAvatarDataChanged", 1}});
        // The reference is not the held copy, so the stamps decide: a minute ago against 0.
        EXPECT_EQ(store.blob(sam), real) << held;
        EXPECT_FALSE(reply.contains("avatarData")) << held;
        // ... and the other way round: the wrong clock's upload does not take the place of real work.
        const Json back = post(kSync, {{"email", kEmail},
                                       {"password", kDigest},
                                       {"avatarId", sam},
                                       {"avatarData", stamped(held)},
                                       {"refAvatarData", kOld},
                                       {"isAvatarDataChanged", 1}});
        // Now the other way round, 0 against a minute ago: the upload is refused and the reply
        // brings the real work back.
        EXPECT_EQ(store.blob(sam), real) << held;
        EXPECT_EQ(back.value("avatarData", ""), real) << held;
    }
}

// Unlike an offline upload, an online save always becomes the held profile. What it replaces is
// set aside unless the save went on from it or, when the save names no copy, unless its stamp is
// the later one. The test walks one learner through these rules step by step, so each expectation
// depends on all the steps before it.
TEST_F(AccountServerTest, ASaveFromAnotherCopyKeepsWhatItTakesThePlaceOfAndTheFamilyIsToldOnce) {
    const std::string a1 = wire::packBlob(wire::addTimestamp("[[a1]]", 5000)),
                      b1 = wire::packBlob(wire::addTimestamp("[[b1]]", 100)),
                      a2 = wire::packBlob(wire::addTimestamp("[[a2]]", 5020)),
                      older = wire::packBlob(wire::addTimestamp("[[older]]", 50));
    // Gives the blobs in the store's order, the one set aside first at the front; the expectations
    // rely on that order.
    const auto blobsAside = [&] {
        std::vector<std::string> blobs;
        for (const SetAsidePlay& play : store.setAside(sam)) blobs.push_back(play.blob);
        return blobs;
    };
    const auto fetch = [&] { return post(R + "get-avatar-data", {{"avatarId", sam}, {"token", token}}); };
    // Both devices fetched kOld. A saves twice; B, whose clock is far behind, saves between.
    EXPECT_EQ(save({{"avatarData", a1}, {"refAvatarData", kOld}})["status"], 0);
    // The save names `kOld`, which was held, so nothing was lost.
    EXPECT_TRUE(blobsAside().empty());
    EXPECT_EQ(save({{"avatarData", b1}, {"refAvatarData", kOld}})["status"], 0);
    // The stamp of 100 against 5000 does not keep this save out; it only matters that it did not
    // come from `a1`, which therefore goes aside.
    EXPECT_EQ(store.blob(sam), b1);
    EXPECT_EQ(blobsAside(), std::vector{a1});
    // A went on from a1, which its save holds now, and b1 goes aside in its place.
    EXPECT_EQ(save({{"avatarData", a2}, {"refAvatarData", a1}})["status"], 0);
    EXPECT_EQ(store.blob(sam), a2);
    // `a1` has left the list because `a2` contains its play, and `b1`, which `a2` knows nothing
    // of, has come in.
    EXPECT_EQ(blobsAside(), std::vector{b1});
    // A save repeated, or one that went on from what is held, sets nothing aside.
    EXPECT_EQ(save({{"avatarData", a2}, {"refAvatarData", a1}})["status"], 0);
    EXPECT_EQ(save({{"avatarData", a1}, {"refAvatarData", a2}})["status"], 0);
    EXPECT_EQ(blobsAside(), std::vector{b1});

    const Json first = fetch();
    EXPECT_EQ(first["avatarData"], a1);
    // Told with the first fetch and not with the next, although the play itself stays in the
    // store.
    EXPECT_EQ(first["setAside"].size(), 1);
    EXPECT_FALSE(fetch().contains("setAside"));

    // A game that names no copy still saves; an older stamp than the one held keeps the held one aside.
    EXPECT_EQ(save({{"avatarData", older}})["status"], 0);
    EXPECT_EQ(store.blob(sam), older);
    // Without a reference the stamps decide what is kept: 50 against the 5000 of `a1`, so `a1`
    // goes aside.
    EXPECT_EQ(blobsAside(), (std::vector{b1, a1}));
    EXPECT_EQ(save({{"avatarData", a2}})["status"], 0);
    // The same kind of save with a later stamp, 5020 against 50, sets nothing aside, and the list
    // stays as it was.
    EXPECT_EQ(blobsAside(), (std::vector{b1, a1}));

    // An offline upload that loses is kept as well.
    EXPECT_EQ(post(kSync, {{"email", kEmail},
                           {"password", kDigest},
                           {"avatarId", sam},
                           {"avatarData", older},
                           {"refAvatarData", kOld},
                           {"isAvatarDataChanged", 1}})["avatarData"],
              a2);
    EXPECT_EQ(blobsAside(), (std::vector{b1, a1, older}));

    // The family takes one up again; the one held then goes aside.
    store.takeUp(sam, store.setAside(sam).front().id);
    // The play taken up leaves the list, and `a2`, which it replaces, joins it at the end.
    EXPECT_EQ(store.blob(sam), b1);
    EXPECT_EQ(blobsAside(), (std::vector{a1, older, a2}));
}

TEST_F(AccountServerTest, ASaveWhoseAnswerWasLostIsKnownWhenItIsSentAgainOrFollowedByTheSameDevice) {
    // A second sign-in gives the second device: sessions of the same account are told apart by
    // their tokens.
    const std::string other = signIn().at("token");
    const auto blob = [](const char* name, int stamp) {
        return wire::packBlob(wire::addTimestamp(fmt::format("[[{}]]", name), stamp));
    };
    const std::string r = blob("r", 10), a1 = blob("a1", 100), a2 = blob("a2", 300), b1 = blob("b1", 200),
                      n1 = blob("n1", 400);
    // One request of a case; an empty reference goes with the device N, which sends none.
    struct Step {
        char device; // A, B, O for A's offline upload, or N for an older game, which names no copy
        std::string avatarData, refAvatarData;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string held;
        std::vector<std::string> aside;
    };
    // Each case lists its requests in order, then the profile held at the end and those set aside.
    // In the fourth, `b1` first puts `a1` aside; then `a2` comes from the device that sent `a1`
    // and from the same copy, so it is that device's further play. `a1` is dropped from the list
    // and `b1` takes its place. In the fifth the second save comes from the other device, and `a1`
    // stays.
    const Case cases[] = {
        {"A's save sent again after B went on from it", {{'A', a1, r}, {'B', b1, a1}, {'A', a1, r}}, b1, {}},
        {"... sent again as an offline upload", {{'A', a1, r}, {'B', b1, a1}, {'O', a1, r}}, b1, {}},
        {"A's next save after a lost answer", {{'A', a1, r}, {'A', a2, r}}, a2, {}},
        {"... with B's save between", {{'A', a1, r}, {'B', b1, r}, {'A', a2, r}}, a2, {b1}},
        {"two devices from one copy", {{'A', a1, r}, {'B', b1, r}}, b1, {a1}},
        {"A's older save arriving late", {{'A', a2, r}, {'A', a1, r}}, a1, {a2}},
        // Which took its place by its stamp, and kept nothing of it.
        {"A's save sent again after an older game's save", {{'A', a1, r}, {'N', n1, ""}, {'A', a1, r}}, a1, {n1}},
    };
    for (const auto& [what, steps, held, aside] : cases) {
        // A learner of its own for each case, so that no save remembered from another case is
        // taken for one sent again.
        const int learner = store.addLearner(kEmail, {.name = fmt::format("Kim {}", what)});
        store.storeBlob(learner, {r});
        for (const auto& [device, avatarData, refAvatarData] : steps) {
            Json body = {{"avatarId", learner}, {"avatarData", avatarData}};
            if (device != 'N') body["refAvatarData"] = refAvatarData;
            if (device == 'O') {
                body.update({{"email", kEmail}, {"password", kDigest}, {"isAvatarDataChanged", 1}});
                // The reply is compared with what is held at the end of the case, which works
                // because an offline upload is only ever the last step here.
                EXPECT_EQ(post(kSync, body).value("avatarData", ""), held) << what;
            } else {
                // Every device but A sends the second token, the older game N too.
                body.update({{"token", device == 'A' ? token : other}, {"avatarOutfit", "2_12"}});
                EXPECT_EQ(post(R + "set-avatar-data", body)["status"], 0) << what;
            }
        }
        std::vector<std::string> kept;
        for (const SetAsidePlay& play : store.setAside(learner)) kept.push_back(play.blob);
        EXPECT_EQ(store.blob(learner), held) << what;
        EXPECT_EQ(kept, aside) << what;
    }
}

// Two rules work together: plays that the family has not heard of are kept without a limit, and
// the limit of 50 applies only to those that a fetch has told it of.
TEST_F(AccountServerTest, NoPlaySetAsideIsDroppedBeforeTheFamilyIsToldOfItAndTheNewestToldAreKept) {
    std::vector<std::string> plays{kOld};
    // Each new play names `kNew` as its reference, which is never held here, so each puts the one
    // before it aside. The number in the text makes every blob different; a play sent twice would
    // be taken for one repeated.
    const auto playOnFromACopyNotHeld = [&](int count) {
        for (int i = 0; i < count; ++i) {
            plays.push_back(wire::packBlob(wire::addTimestamp(fmt::format("[[play {}]]", plays.size()), 100)));
            store.storeBlob(sam, {.blob = plays.back(), .reference = kNew});
        }
    };
    const auto kept = [&] {
        std::vector<std::string> blobs;
        for (const SetAsidePlay& play : store.setAside(sam)) blobs.push_back(play.blob);
        return blobs;
    };
    // As a device whose answers are lost again and again, or two that take each other's place for a long time.
    playOnFromACopyNotHeld(61);
    // 62 plays by now, `kOld` among them: the last is held and the other 61 are all aside, more
    // than 50, because none has been told yet.
    EXPECT_EQ(kept(), std::vector(plays.begin(), plays.end() - 1));
    EXPECT_EQ(post(R + "get-avatar-data", {{"avatarId", sam}, {"token", token}})["setAside"].size(), 61);
    // Of those the family was told of, the newest 50 stay.
    playOnFromACopyNotHeld(5);
    // 67 plays, the last of them held. Of the 61 told, the first 11 are gone and 50 stay; with the
    // 5 that are new and untold that makes 55, those from index 11 to 65.
    EXPECT_EQ(kept(), std::vector(plays.end() - 56, plays.end() - 1));
}

// Orders are given in the store and reach the game with a sign-in. They must outlast a fetch and a
// save that come before it, and end with a fetch and a save that come after it.
TEST_F(AccountServerTest, OrdersEndOnlyOnceTheGameHasTakenThemUp) {
    const auto fetch = [&] { post(R + "get-avatar-data", {{"avatarId", sam}, {"token", token}}); };
    store.setLesson(sam, 12);
    store.orderAssessment(sam, Assessment::MidYear);
    fetch(); // by a session that has not heard of the orders
    // This save must not end the orders: the game that sends it could not have acted on them.
    save();
    const Json learner = signIn()["childAccounts"][0];
    EXPECT_EQ(learner["changedLesson"], 1);
    EXPECT_EQ(learner["lesson"], "LESSON_12");
    // The assessment goes out as text here, but the save below sends it back as a number.
    EXPECT_EQ(learner["changeAssess"], "4");
    fetch();
    // Naming the assessment tells the server that the game has taken it up. "change" is part of
    // both members' names, so the next sign-in must have neither.
    save({{"changeAssess", 4}});
    EXPECT_THAT(signIn().dump(), Not(HasSubstr("change")));
}

// The link is fetched over a session, but the upload that uses it brings neither token nor
// learner: the link alone says whose recording it is and for which content.
TEST_F(AccountServerTest, AnUploadLinkWorksOnce) {
    const std::string link =
        post(R + "get-upload-link", {{"token", token}, {"avatarId", sam}, {"contentId", "lesson3_q2"}})["link"];
    ASSERT_THAT(link, testing::StartsWith(server.url()));
    // Whatever the client names as the host, the link leads to this server.
    const std::string asked = "json=" + Json{{"token", token}, {"avatarId", sam}, {"contentId", "lesson3_q3"}}.dump();
    const auto elsewhere =
        httplib::Client("127.0.0.1", server.port())
            .Post(R + "get-upload-link", {{"Host", "attacker.example:80"}, {"Qzchecksum", wire::checksumHeader(asked)}},
                  asked, "text/plain");
    ASSERT_TRUE(elsewhere);
    EXPECT_THAT(Json::parse(elsewhere->body).value("link", ""), testing::StartsWith(server.url()));
    // The server's URL ends with a slash, and taking one character less off the link keeps it as
    // the start of the path. The length is given for the recording because its bytes include a
    // zero, at which a plain literal would end; the 0xFF shows that the bytes need not be text.
    const std::string path = link.substr(server.url().size() - 1), wav("RIFF\0\xff", 6);
    EXPECT_EQ(postBytes(path, wav), "FILE uploaded");
    // The second upload is refused, and the recording is still the first one.
    EXPECT_THAT(postBytes(path, "other"), Not(HasSubstr("FILE uploaded")));
    EXPECT_EQ(store.recording(sam, "lesson3_q2"), wav);
}

TEST_F(AccountServerTest, OnEveryAddressAnUploadLinkLeadsToTheAddressThatTheClientReached) {
    const auto [key, certificate] = test::selfSigned();
    const auto certificateFile = folder.path() / "server.crt", keyFile = folder.path() / "server.key";
    // Writes both files in PEM, the key without a passphrase. Each is closed within its round, so
    // both are complete on disk before the server reads them.
    for (const auto& [file, write] :
         {std::pair<std::filesystem::path, std::function<void(FILE*)>>{
              certificateFile, [&](FILE* out) { PEM_write_X509(out, certificate.get()); }},
          {keyFile, [&](FILE* out) { PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); }}}) {
        FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        write(out);
        std::fclose(out);
    }
    AccountServer everywhere(store, {.address = "0.0.0.0", .certificate = certificateFile, .key = keyFile});
    httplib::SSLClient client("127.0.0.1", everywhere.port());
    // The certificate is signed by itself, so no authority could vouch for it.
    client.enable_server_certificate_verification(false);
    const std::string signIn = "json=" + Json{{"email", kEmail}, {"password", kDigest}}.dump();
    // Signs in at this server to get a token from it, and does not use the one that the fixture's
    // server gave.
    const auto signedIn =
        client.Post(R + "login", {{"Qzchecksum", wire::checksumHeader(signIn)}}, signIn, "text/plain");
    ASSERT_TRUE(signedIn);
    const std::string asked =
        "json=" +
        Json{{"token", Json::parse(signedIn->body).value("token", "")}, {"avatarId", sam}, {"contentId", "lesson3_q3"}}
            .dump();
    const auto reply = client.Post(R + "get-upload-link",
                                   {{"Host", "attacker.example:80"}, {"Qzchecksum", wire::checksumHeader(asked)}},
                                   asked, "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_THAT(Json::parse(reply->body).value("link", ""),
                testing::StartsWith(fmt::format("https://127.0.0.1:{}/upload/", everywhere.port())))
        << reply->body;
}

// Ten wrong passwords are each answered as wrong; after them even the right one gets another
// status, so a guesser cannot learn that it was right.
TEST_F(AccountServerTest, GuessingLocksTheAccountAndNoFileHoldsTheDigest) {
    for (int guess = 0; guess < 10; ++guess) EXPECT_EQ(signIn("wrong")["status"], 4);
    EXPECT_EQ(signIn()["status"], 29);
    // Looks through every file of the folder, the database's log too, since what was just written
    // may be in there only. The digest has to be missing because it is all that a sign-in needs.
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        std::ostringstream bytes;
        bytes << std::ifstream(file.path()).rdbuf();
        EXPECT_EQ(bytes.str().find(kDigest), std::string::npos) << file;
    }
}

TEST_F(AccountServerTest, ANewPasswordEndsTheOldSessions) {
    // The change is made through another store, so the server must notice it in the database;
    // nothing tells it.
    AccountStore(folder.path()).setPassword(kEmail, "new secret"); // as another process does it
    EXPECT_EQ(save()["status"], 27);
    EXPECT_EQ(post(R + "get-avatar-data", {{"avatarId", sam}, {"token", token}})["status"], 27);
    EXPECT_EQ(store.blob(sam), kOld);
    EXPECT_EQ(signIn()["status"], 4);
    // The session from the new password replaces the fixture's, and with it `save` works again.
    token = signIn(wire::md5Hex("new secret")).at("token");
    EXPECT_EQ(save()["status"], 0);
}

TEST_F(AccountServerTest, SavesAreAnsweredOnlyOnceCommittedAndWaitWithoutHoldingUpOtherRequests) {
    // Another connection holds the file's write lock, as a disk that is slow to commit would hold the writer.
    sqlite3* other = nullptr;
    // Opened as a plain SQLite connection that shares nothing with the store but the file. BEGIN
    // IMMEDIATE takes the write lock at once and not at the first change, so the store's next
    // commit must wait, while reads go on.
    ASSERT_EQ(sqlite3_open((folder.path() / "accounts.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    constexpr int kSaves = 100; // more than a server has workers
    const std::string body = "json=" + Json{{"avatarId", sam}, {"token", token}, {"avatarData", kNew}}.dump();
    std::atomic<int> answered = 0, saved = 0;
    {
        std::vector<std::jthread> savers;
        for (int i = 0; i < kSaves; ++i)
            savers.emplace_back([&] {
                // A save that would wait too long behind the others, or that finds every connection taken, is told
                // to come back, and comes back later, as the game does.
                std::string reply;
                // Tries again for up to a minute. A 503, a busy status in the JSON and a
                // connection that gave no answer all mean to come back; anything else ends the
                // loop and is counted.
                for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                     std::chrono::steady_clock::now() < until;) {
                    const auto answer = httplib::Client("127.0.0.1", server.port())
                                            .Post(R + "set-avatar-data", {{"Qzchecksum", wire::checksumHeader(body)}},
                                                  body, "application/x-www-form-urlencoded");
                    reply = answer ? answer->body : "";
                    if (answer && answer->status != 503 && !reply.starts_with(R"({"status":1,)")) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                saved += reply.starts_with(R"({"status":0,)");
                ++answered;
            });
        // Time for the saves to arrive and fill the queue. The lock is still held, so none of them
        // can be committed yet.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // A fetch and a sign-in get through meanwhile, and none of the saves is answered or seen.
        EXPECT_EQ(post(R + "get-avatar-data", {{"avatarId", sam}, {"token", token}})["avatarData"], kOld);
        EXPECT_EQ(signIn()["status"], 0);
        // Savers that were told to come back are still in their loops and are not counted here, so
        // any answer would be one given before its commit.
        EXPECT_EQ(answered, 0);
        // One more is told at once that the server is busy.
        httplib::Client late("127.0.0.1", server.port());
        // Short, so that a request left waiting with the others shows as no reply at all instead
        // of holding up the test.
        late.set_read_timeout(std::chrono::seconds(5));
        const auto busy = late.Post(R + "set-avatar-data", {{"Qzchecksum", wire::checksumHeader(body)}}, body,
                                    "application/x-www-form-urlencoded");
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->status, 503);
        EXPECT_TRUE(busy->has_header("Retry-After"));
        // Has to come before the block ends: the savers are joined there, and they need the lock
        // released to get through.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    // Being told to come back cost nobody a save.
    EXPECT_EQ(saved, kSaves);
    EXPECT_EQ(AccountStore(folder.path()).blob(sam), kNew);
}

TEST_F(AccountServerTest, SendsNoSaveBackForASlowMomentOfTheDisk) {
    // Another connection holds the file's write lock for 150 ms, as a disk that is slow for a moment holds the writer,
    // while a save comes every 10 ms: those that came meanwhile waited past the patience, but not for long, and the
    // next transaction carries them all.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "accounts.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    constexpr int kSaves = 15;
    const std::string body = "json=" + Json{{"avatarId", sam}, {"token", token}, {"avatarData", kNew}}.dump();
    // Each thread writes an element of its own, so no lock is needed, and they are read only after
    // the threads have been joined.
    std::vector<int> statuses(kSaves);
    {
        std::vector<std::jthread> savers;
        for (int i = 0; i < kSaves; ++i) {
            savers.emplace_back([&, i] {
                const auto answer = httplib::Client("127.0.0.1", server.port())
                                        .Post(R + "set-avatar-data", {{"Qzchecksum", wire::checksumHeader(body)}}, body,
                                              "application/x-www-form-urlencoded");
                // -1 for no answer, 0 for a save that was taken, otherwise the HTTP status.
                statuses[i] = !answer ? -1 : answer->body.starts_with(R"({"status":0,)") ? 0 : answer->status;
            });
            // Spreads the 15 saves over 150 ms, so the oldest has waited about that long at the
            // commit and the youngest hardly at all.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    EXPECT_EQ(statuses, std::vector<int>(kSaves, 0)); // 503 for those told to come back
}

TEST_F(AccountServerTest, SignInsWaitingForTheirPasswordChecksHoldUpNoSave) {
    constexpr int kSignIns = 80; // more than a server has workers
    // With few checkers, so that the sign-ins take long enough to be seen waiting.
    AccountServer few(store, {.passwordCheckers = 2});
    const std::string body = "json=" + Json{{"email", kEmail}, {"password", kDigest}}.dump();
    const auto signedInFirst = httplib::Client("127.0.0.1", few.port())
                                   .Post(R + "login", {{"Qzchecksum", wire::checksumHeader(body)}}, body, "text/plain");
    ASSERT_TRUE(signedInFirst);
    // The save below goes to the server with the two checkers, so it needs a session from there.
    const std::string fewToken = Json::parse(signedInFirst->body).at("token");
    std::atomic<int> signedIn = 0;
    std::vector<std::jthread> signIns;
    for (int i = 0; i < kSignIns; ++i)
        signIns.emplace_back([&] {
            httplib::Client client("127.0.0.1", few.port());
            client.set_read_timeout(std::chrono::minutes(2)); // the last waits for all the checks before it
            const auto reply = client.Post(R + "login", {{"Qzchecksum", wire::checksumHeader(body)}}, body,
                                           "application/x-www-form-urlencoded");
            signedIn += reply && reply->body.starts_with(R"({"status":0,)");
        });
    // Lets the sign-ins reach the server and queue for the two checkers before the save is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string saving =
        "json=" + Json{{"avatarId", sam}, {"token", fewToken}, {"avatarData", kNew}, {"avatarOutfit", "2_12"}}.dump();
    const auto saved = httplib::Client("127.0.0.1", few.port())
                           .Post(R + "set-avatar-data", saving, "application/x-www-form-urlencoded");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body)["status"], 0);
    // Each check takes some tens of milliseconds, two at a time. A save that waited for a worker held by a sign-in
    // would be answered only after the sign-ins queued before it, all but as many as the server has workers (at most
    // 32); on a busy computer a save answered at once may still see a dozen or two of them done.
    EXPECT_LT(signedIn, kSignIns / 2);
    // Joins the threads, after which the count is final: every sign-in was answered in the end.
    signIns.clear();
    EXPECT_EQ(signedIn, kSignIns);
}

/// Requests answered within `span`, with `clients` clients each sending the next as soon as its last is answered.
int answeredWithin(std::chrono::milliseconds span, int clients, const std::function<bool()>& request) {
    std::atomic<int> answered = 0;
    // The same moment for all clients, fixed before the first of them starts.
    const auto until = std::chrono::steady_clock::now() + span;
    {
        std::vector<std::jthread> sending;
        for (int i = 0; i < clients; ++i)
            sending.emplace_back([&] {
                // The clock is read again after the answer, so a request that was begun in time
                // but answered late does not count.
                while (std::chrono::steady_clock::now() < until)
                    if (request() && std::chrono::steady_clock::now() < until) ++answered;
            });
    }
    return answered;
}

TEST(AccountServer, PasswordChecksOnFewCoresLeaveTheOtherRequestsTheirShare) {
    // A server that may use one core, with sign-ins waiting all the while. A check takes a core whole for tens of
    // milliseconds: as many checkers as the computer has cores took turns on the one with the requests that take a
    // fraction of that, and the saves went at a fraction of their pace, as a school's did on a server given 3 cores.
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    // Takes the highest-numbered core that this process may use, which need not be core 0 and need
    // not be the computer's last.
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &all)) {
            CPU_SET(core, &one);
            break;
        }
    const test::TemporaryFolder folder;
    AccountStore store(folder.path());
    store.addAccount(kEmail, "secret");
    const int sam = store.addLearner(kEmail, {.name = "Sam"});
    // A new thread takes over the affinity of the one that starts it. The server is therefore
    // built between the two calls: its threads stay on the one core, and this thread gets all of
    // them back right after.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0); // the server's threads take it from this one
    std::optional<AccountServer> server(std::in_place, store);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0); // the clients run on all
    const auto post = [&](const std::string& path, const Json& json) {
        const std::string body = "json=" + json.dump();
        httplib::Headers headers{{"Qzchecksum", wire::checksumHeader(body)}};
        if (json.contains("token")) headers.emplace("Cookie", "sessions=" + json["token"].get<std::string>());
        const auto reply = httplib::Client("127.0.0.1", server->port()).Post(R + path, headers, body, "text/plain");
        // Anything but a successful answer becomes a null value, which counts as empty, so `saves`
        // leaves it out.
        return reply && reply->body.starts_with(R"({"status":0,)") ? Json::parse(reply->body) : Json();
    };
    const Json signedIn = post("login", {{"email", kEmail}, {"password", kDigest}});
    ASSERT_TRUE(signedIn.contains("token"));
    // Some tens of kilobytes, as a profile late in the course is.
    std::string items;
    // The multiplication scatters the numbers, so that the text does not pack down to almost
    // nothing and a save carries some weight.
    for (int i = 0; items.size() < 200'000; ++i) items += fmt::format("[[item{},{}]]", i, i * 7919 % 10007);
    const Json saving = {{"avatarId", sam}, {"token", signedIn["token"]}, {"avatarData", wire::packBlob(items)}};
    const auto saves = [&] {
        return answeredWithin(std::chrono::seconds(2), 4, [&] { return !post("set-avatar-data", saving).empty(); });
    };
    // Measured first and on the same computer, so that the comparison holds whatever its speed.
    const int alone = saves();
    std::atomic<bool> stop = false;
    std::vector<std::jthread> signingIn;
    for (int i = 0; i < 16; ++i)
        signingIn.emplace_back([&] {
            while (!stop) post("login", {{"email", kEmail}, {"password", kDigest}});
        });
    // Lets the sign-ins fill the checkers before the second measurement starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int beside = saves();
    stop = true;
    // Joins the clients before the server goes, since each of them still asks it for its port.
    signingIn.clear();
    server.reset();
    // With 100 saves alone, more than 60 are needed beside the sign-ins.
    EXPECT_GT(beside, alone * 6 / 10) << alone << " saves in 2 s alone, " << beside << " beside the sign-ins";
}

TEST(AccountServer, TheFirstSignInOfAServerHashesOnlyThePasswordThatItChecks) {
    // Whatever it is sent, a sign-in costs one check, so that an unknown e-mail is not told apart by its time. At the
    // first sign-in of a process the server also hashed a decoy for unknown e-mails, a known one's too: two checks'
    // time, while the parent waited for the learner choice.
    struct Case {
        const char* what;
        std::string email, digest;
        int status;
    };
    const Case cases[] = {
        {"the right password", kEmail, kDigest, 0},
        {"a wrong password", kEmail, wire::md5Hex("wrong"), 4},
        {"an unknown e-mail", "nobody@example.org", kDigest, 4},
    };
    // In this style the child process starts the test program afresh, so that no sign-in from an
    // earlier test has gone before the one that is counted.
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // each in a process of its own, whose first sign-in it is
    for (const Case& c : cases) {
        // Runs in the child and never returns: its exit code carries the number of hashes to the
        // parent, with 100 standing for a missing or wrong answer. One hash makes the 1 that is
        // expected below.
        const auto signIn = [&] {
            const test::TemporaryFolder folder;
            AccountStore store(folder.path());
            store.addAccount(kEmail, "secret");
            AccountServer server(store);
            // Read after the account was added, so whatever that hashed is left out.
            const int before = gHashes;
            const std::string body = "json=" + Json{{"email", c.email}, {"password", c.digest}}.dump();
            const auto reply = httplib::Client("127.0.0.1", server.port())
                                   .Post(R + "login", {{"Qzchecksum", wire::checksumHeader(body)}}, body, "text/plain");
            const int hashes = gHashes - before;
            if (!reply || Json::parse(reply->body)["status"] != c.status) std::_Exit(100);
            std::_Exit(hashes);
        };
        EXPECT_EXIT(signIn(), testing::ExitedWithCode(1), "") << c.what;
    }
}

TEST_F(AccountServerTest, ChecksNoPasswordOfAClientThatHasGone) {
    AccountServer one(store, {.passwordCheckers = 1});
    const std::string body = "json=" + Json{{"email", kEmail}, {"password", "wrong"}}.dump();
    // Written out by hand, because an HTTP client would wait for the reply, and here the
    // connection has to close right after sending.
    const std::string request = fmt::format("POST {}login HTTP/1.1\r\nQzchecksum: {}\r\nContent-Length: {}\r\n\r\n{}",
                                            R, wire::checksumHeader(body), body.size(), body);
    const int before = gHashes;
    constexpr int kGivenUp = 40;
    for (int i = 0; i < kGivenUp; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(one.port()))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(send(socket, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        // Nobody reads the answer any more. The request itself has been sent whole, so only
        // noticing the closed connection can save the server its check.
        close(socket);
    }
    // Then one that waits is answered, after the few checks that had begun.
    const auto reply = httplib::Client("127.0.0.1", one.port())
                           .Post(R + "login", {{"Qzchecksum", wire::checksumHeader(body)}}, body, "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(Json::parse(reply->body)["status"], 4);
    // Up to 20 would be too many already: the 40 given up may cost a few checks that began before
    // their connection closed, and one more is for the request that waited.
    EXPECT_LT(gHashes - before, kGivenUp / 2);
}

TEST_F(AccountServerTest, ALargeOfflineUploadWaitsForItsPasswordCheckAmongTheSignIns) {
    // With one checker every password is checked on its thread, the sign-in at the start of a large body too.
    AccountServer one(store, {.passwordCheckers = 1});
    // The two events differ in their type, so they are two.
    const Json events = Json::array({event(sam), event(sam, "PUX_GOT_CONTENT")});
    // The padding makes the body larger than 64 KB, so the server decides on it before it has read
    // it all. E-mail and password stand first, and the JSON keeps its members in the order given,
    // so they are in the part that is seen at that point.
    Json body = {{"email", kEmail},
                 {"password", kDigest},
                 {"avatarId", sam},
                 {"avatarData", kNew},
                 {"savedEvents", events},
                 {"isAvatarDataChanged", 1},
                 {"padding", std::string(64 << 10, 'p')}};
    const std::string text = "json=" + body.dump();
    const auto post = [&](const std::string& bytes) {
        const auto reply = httplib::Client("127.0.0.1", one.port())
                               .Post(kSync, {{"Qzchecksum", wire::checksumHeader(bytes)}}, bytes, "text/plain");
        return reply ? Json::parse(reply->body) : Json{{"status", "no reply"}};
    };
    {
        const std::lock_guard lock(gCallsMutex);
        // The fixture's sign-in was hashed by its own server, on a thread that must not count
        // here.
        gHashingThreads.clear();
    }
    EXPECT_EQ(post(text)["status"], 0);
    EXPECT_EQ(store.blob(sam), kNew);
    // A wrong password ends it unread, and counts as a failed sign-in.
    body["password"] = wire::md5Hex("wrong");
    EXPECT_EQ(post("json=" + body.dump())["status"], 4);
    // Taken only after the last request: a hash notes its thread under this lock, so holding it
    // sooner would leave the server waiting and the request unanswered.
    const std::lock_guard lock(gCallsMutex);
    // Both passwords, the right one and the wrong one, were hashed on the same thread, that of the
    // single checker.
    EXPECT_EQ(gHashingThreads.size(), 1);
}

TEST_F(AccountServerTest, LeavesLoopbackOnlyWithTlsAndSharesNoPort) {
    // The constructor itself refuses an address open to others when it has no certificate, and
    // likewise a port that the fixture's server already holds.
    EXPECT_THROW(AccountServer(store, {.address = "0.0.0.0"}), std::runtime_error);
    EXPECT_THROW(AccountServer(store, {.port = server.port()}), std::runtime_error);
}

TEST(AccountDatabase, RefusesAForeignOrGarbledFileAndLeavesIt) {
    const test::TemporaryFolder made;
    {
        AccountStore store(made.path());
        store.addAccount(kEmail, "secret");
        // Enough profiles to spread the data over more than four pages, so that there is a middle
        // page and a third page to garble.
        for (int learner = 0; learner < 60; ++learner)
            store.storeBlob(store.addLearner(kEmail, {.name = fmt::format("Child {}", learner)}), {kOld});
    }
    // Read after the store has closed, when everything is in the file itself and no log holds a
    // part of it.
    const std::string intact = bytesOf(made.path() / "accounts.db");
    ASSERT_GT(intact.size(), 4 * 4096);

    std::string garbled = intact;
    // Rounds down to the start of a page: with 21 pages of 4096 bytes this is 10 * 4096, the
    // eleventh page.
    const std::size_t middle = intact.size() / 4096 / 2 * 4096;
    for (std::size_t at = middle; at < middle + 4096; ++at) garbled[at] = static_cast<char>(at * 7);
    // A page that a start reads, whose header makes no sense.
    std::string early = intact;
    for (std::size_t at = 2 * 4096; at < 2 * 4096 + 64; ++at) early[at] = static_cast<char>(at * 13);
    // Empty files and files cut short are tried with the others that the game keeps (DamagedAccounts). A page that a
    // start does not read is found by the first read that needs it; after an unclean end, when the log still holds
    // work, the whole file is checked before it opens.
    struct Case {
        // `endedUncleanly` puts a log beside the file. `opensFirst` says that the damage shows
        // only when the page is read, not when the store opens.
        const char* name;
        std::string bytes;
        bool endedUncleanly = false, opensFirst = false;
    };
    const Case cases[] = {
        {"foreign", "name,email\nPat,pat@example.org\n"},
        {"garbled page", garbled, false, true},
        {"garbled page after an unclean end", garbled, true},
        {"a garbled page that a start reads", early},
    };
    for (const auto& [name, bytes, endedUncleanly, opensFirst] : cases) {
        const test::TemporaryFolder folder;
        const auto file = folder.path() / "accounts.db";
        std::ofstream(file, std::ios::binary) << bytes;
        // Stands for the log that a program leaves behind when it ends without closing its
        // database. The bytes in it are no valid log; that there is one is what counts.
        if (endedUncleanly) std::ofstream(file.string() + "-wal", std::ios::binary) << std::string(64, 'w');
        // A case may end in two ways. Either the store opens and a later read or change reports
        // the damage, or the constructor throws; `opensFirst` says which is right, and each way
        // checks that the other did not happen.
        try {
            AccountStore store(folder.path());
            EXPECT_TRUE(opensFirst) << name << " was opened";
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            bool refused = false;
            while (!refused && std::chrono::steady_clock::now() < until) {
                try {
                    // What a family does next: its profiles are read, and a child is added.
                    for (const Account& account : store.accounts())
                        for (const Learner& learner : store.learners(account.id)) store.blob(learner.id);
                    store.addLearner(kEmail, {.name = "Kim"});
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                } catch (const DamagedDatabase& damage) {
                    refused = true;
                    // The message has to name the file and to stay on one line.
                    EXPECT_THAT(damage.what(), AllOf(HasSubstr("accounts.db"), Not(HasSubstr("\n")))) << name;
                }
            }
            EXPECT_TRUE(refused) << name << " was never found damaged";
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(opensFirst) << name << ": " << error.what();
            EXPECT_THAT(error.what(), AllOf(HasSubstr("accounts.db"), Not(HasSubstr("\n")))) << name;
        }
        // Refusing a file must not alter it. The comparison stands inside EXPECT_TRUE so that a
        // failure does not print two whole databases.
        EXPECT_TRUE(bytesOf(file) == bytes) << name << " was changed";
    }
}

/// What this process has read of files so far, the disk's cache included.
std::int64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    // Each line is a name and a number. "rchar" counts the bytes that read calls returned,
    // wherever they came from, so a repeated run with the file in the cache measures the same.
    for (std::string key; io >> key;) {
        std::int64_t value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    return 0;
}

TEST(AccountDatabase, AStartAfterACleanEndReadsLittleOfALargeFile) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "accounts.db";
    {
        AccountStore store(folder.path());
        store.addAccount(kEmail, "secret");
        store.storeBlob(store.addLearner(kEmail, {.name = "Sam"}), {kOld});
    }
    {
        // 32 MB of recordings, as a classroom's grow.
        sqlite3* other = nullptr;
        // Added by a plain connection after the store has closed: 512 recordings of 65536 random
        // bytes make 32 MB.
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 512) "
                               "INSERT INTO recordings SELECT 1, 'take ' || i, randomblob(65536) FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
    ASSERT_GT(size, 32 << 20);
    // No log is left, so this is the clean end that the test is about.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    const std::int64_t before = bytesRead();
    AccountStore store(folder.path());
    // Served for a while: nothing beside the requests reads the rest of the file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Stops early once a quarter of the file has been read, as the test has failed by then;
    // otherwise it watches for three seconds, in case something reads on in the background.
    while (bytesRead() - before < size / 4 && std::chrono::steady_clock::now() < until) {
        EXPECT_EQ(store.accounts().size(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(bytesRead() - before, size / 4);
}

TEST(AccountDatabase, AFileFromBeforeSavesWereRememberedTakesThemOn) {
    const test::TemporaryFolder folder;
    int sam = 0;
    {
        AccountStore store(folder.path());
        store.addAccount(kEmail, "secret");
        sam = store.addLearner(kEmail, {.name = "Sam"});
        store.storeBlob(sam, {kOld});
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "accounts.db").c_str(), &other), SQLITE_OK);
    // Without this table the file is as it was before saves were remembered. The store must make
    // it again on opening.
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE saves_taken", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    AccountStore store(folder.path());
    // A device's two saves from the copy that it fetched, the answer to the first lost.
    const std::string a1 = wire::packBlob(wire::addTimestamp("[[a1]]", 100)),
                      a2 = wire::packBlob(wire::addTimestamp("[[a2]]", 200));
    // Both saves name the same sender and the same copy, so the second is the device's further
    // play and replaces the first without setting it aside. That can only be known if the first
    // was remembered, which needs the table.
    store.storeBlob(sam, {.blob = a1, .reference = kOld, .sender = "A"});
    store.storeBlob(sam, {.blob = a2, .reference = kOld, .sender = "A"});
    EXPECT_EQ(store.blob(sam), a2);
    EXPECT_TRUE(store.setAside(sam).empty());
}

TEST_F(AccountServerTest, StopsAtDamageFoundWhileServing) {
    std::string told;
    // The callback runs on the server's side and writes to `told`; the test reads it only after an
    // answer has come.
    AccountServer watched(store, {.onDamage = [&told](const std::string& problem) { told = problem; }});
    const auto run = [&](const char* sql) {
        sqlite3* other = nullptr;
        sqlite3_open((folder.path() / "accounts.db").c_str(), &other);
        sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
        sqlite3_close(other);
    };
    // All in the file itself, then every page but the first garbled, and a change that makes the server look again.
    run("PRAGMA wal_checkpoint(TRUNCATE)");
    // Read after the checkpoint, or the newest changes would still be in the log and missing from
    // the bytes.
    std::string bytes = bytesOf(folder.path() / "accounts.db");
    // Leaves the first page as it is, so that the file is still recognised as a database and the
    // damage shows only in what is read after.
    for (std::size_t at = 4096; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 7);
    // Opening it for reading as well keeps the file from being cut to nothing first: the bytes are
    // written over the old ones, in the file that the server has open.
    std::ofstream(folder.path() / "accounts.db", std::ios::binary | std::ios::in) << bytes;
    run("PRAGMA user_version = 7");

    const auto ask = [&](const std::string& path, const Json& body) {
        const std::string text = "json=" + body.dump();
        const auto reply = httplib::Client("127.0.0.1", watched.port())
                               .Post(path, {{"Qzchecksum", wire::checksumHeader(text)}}, text, "text/plain");
        return reply ? reply->status : 0;
    };
    // The sign-in has to read the accounts and so comes upon the damage; it is answered as a fault
    // of the server and not as a wrong password.
    EXPECT_EQ(ask(R + "login", {{"email", kEmail}, {"password", kDigest}}), 503);
    EXPECT_THAT(told, HasSubstr("accounts.db is damaged"));
    // Once damage is known, a save is turned away too.
    EXPECT_EQ(ask(R + "set-avatar-data", {{"avatarId", sam}, {"token", token}, {"avatarData", kNew}}), 503);
    // Nothing was written into the damaged file, which is still as the test left it.
    EXPECT_TRUE(bytesOf(folder.path() / "accounts.db") == bytes);
}

TEST(AccountServer, DamageThatASignInFindsIsToldAsDamageAndCountsNoFailedSignIn) {
    // Runs the script on a connection of its own and gives the first column of the last row, or an
    // empty string when there is none or it is null.
    const auto runOn = [](const std::filesystem::path& file, const char* sql) {
        sqlite3* other = nullptr;
        sqlite3_open(file.c_str(), &other);
        std::string found;
        sqlite3_exec(
            other, sql,
            [](void* into, int, char** values, char**) {
                *static_cast<std::string*>(into) = values[0] ? values[0] : "";
                // 0 lets the script go on; any other value would end it with an error.
                return 0;
            },
            &found, nullptr);
        sqlite3_close(other);
        return found;
    };
    using Damage = std::function<void(std::string & bytes, const std::filesystem::path& file)>;
    const std::pair<const char*, Damage> damages[] = {
        {"a password garbled",
         [&](std::string& bytes, const std::filesystem::path& file) {
             // Finds the hash by its text in the raw bytes, where SQLite stores it as it is, and
             // overwrites eight characters in the middle without changing its length, so the page
             // itself remains well formed.
             const std::string hash = runOn(file, "SELECT password_hash FROM accounts");
             const std::size_t at = bytes.find(hash);
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at + 40, 8, "zzzzzzzz");
         }},
        {"the e-mails' index emptied",
         [&](std::string& bytes, const std::filesystem::path& file) {
             // Pages are counted from 1, so page 5 would begin at 4 * 4096.
             const int page = std::stoi(
                 runOn(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_accounts_1'"));
             std::string empty(4096, '\0');
             // The two bytes from index 5 say where the page's content begins, the high byte
             // first: 0x1000 is 4096, the end of the page, as nothing is in it. The page is valid
             // by itself, and a lookup by e-mail just finds no account, which must not pass for an
             // unknown e-mail.
             empty[0] = 0x0a; // a leaf of an index with no cells
             empty[5] = 0x10;
             bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 4096, empty);
         }},
    };
    for (const auto& [name, damage] : damages) {
        test::TemporaryFolder folder;
        const auto file = folder.path() / "accounts.db";
        AccountStore store(folder.path());
        store.addAccount(kEmail, "secret");
        std::string told;
        AccountServer server(store, {.onDamage = [&told](const std::string& problem) { told = problem; }});
        runOn(file, "PRAGMA wal_checkpoint(TRUNCATE)");
        std::string bytes = bytesOf(file);
        damage(bytes, file);
        // Written over the open file without cutting it first, so that the store goes on reading
        // the same file.
        std::ofstream(file, std::ios::binary | std::ios::in) << bytes;
        runOn(file, "PRAGMA user_version = 7"); // so that the server reads the file again

        const std::string text = "json=" + Json{{"email", kEmail}, {"password", kDigest}}.dump();
        const auto reply = httplib::Client("127.0.0.1", server.port())
                               .Post(R + "login", {{"Qzchecksum", wire::checksumHeader(text)}}, text, "text/plain");
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->status, 503) << name << ": " << reply->body;
        EXPECT_THAT(told, HasSubstr("accounts.db is damaged")) << name;
    }
}

// Changes that arrive together may share a commit. For each learner a good save runs beside a
// change that must fail, and the failure has to reach its own sender only, with all the good ones
// still kept.
TEST(AccountStore, KeepsChangesSentTogetherAndLetsNoFailureTakeOthersWithIt) {
    const test::TemporaryFolder folder;
    AccountStore store(folder.path());
    store.addAccount(kEmail, "secret");
    std::vector<int> learners;
    for (int i = 0; i < 24; ++i) learners.push_back(store.addLearner(kEmail, {.name = fmt::format("Child {}", i)}));

    std::atomic<int> refused = 0;
    {
        std::vector<std::jthread> senders;
        for (const int learner : learners) {
            senders.emplace_back([&, learner] { store.storeBlob(learner, {wire::packBlob(std::to_string(learner))}); });
            senders.emplace_back([&] {
                try {
                    // One above the last id given out; no learner is added after that, so it stays
                    // unknown.
                    store.setLesson(learners.back() + 1, 3); // no such learner
                } catch (const std::runtime_error&) {
                    ++refused;
                }
            });
        }
    }
    EXPECT_EQ(refused, 24);
    // A fresh store reads what was committed, not what the first one may remember.
    AccountStore again(folder.path());
    for (const int learner : learners) EXPECT_EQ(again.blob(learner), wire::packBlob(std::to_string(learner)));
}

TEST(AccountStore, CopiesItsLogIntoTheFileAndStartsItAgainWhileOthersRead) {
    const test::TemporaryFolder folder;
    AccountStore store(folder.path());
    store.addAccount(kEmail, "secret");
    std::vector<int> learners;
    for (int i = 0; i < 8; ++i) learners.push_back(store.addLearner(kEmail, {.name = fmt::format("Child {}", i)}));
    std::string text;
    // Numbers scattered by the multiplication keep the text from packing too small; the check of
    // the total below depends on that.
    for (int i = 0; text.size() < 60'000; ++i) text += fmt::format("[w{} {}]", i, i * 7919 % 4096);
    const std::string blob = wire::packBlob(text);
    constexpr int kSaves = 450;

    // Many megabytes of saves, with reads all the while: the log must not keep them all.
    std::atomic<bool> saving = true;
    {
        // The readers live in the outer block and the savers in the inner one. The savers are
        // joined first, then the flag ends the readers, so that reads go on until the last save.
        std::vector<std::jthread> readers;
        for (int i = 0; i < 4; ++i)
            readers.emplace_back([&] {
                while (saving) store.blob(learners[0]);
            });
        {
            std::vector<std::jthread> savers;
            for (const int learner : learners)
                savers.emplace_back([&, learner] {
                    for (int save = 0; save < kSaves; ++save) store.storeBlob(learner, {blob});
                });
        }
        saving = false;
    }
    // 8 learners with 450 saves each make 3600 blobs. The first check makes sure that they come to
    // more than 24 MB, or the bound on the log would prove little.
    const std::size_t saved = blob.size() * learners.size() * kSaves;
    EXPECT_GT(saved, 24u << 20);
    // A log that was never started again would hold every save and so be at least as long as all
    // of them together.
    EXPECT_LT(std::filesystem::file_size(folder.path() / "accounts.db-wal"), saved / 2);
    EXPECT_EQ(store.blob(learners.back()), blob);
}

TEST(AccountStore, ChangesThatWaitWhileTheDiskIsHeldUpGoIntoTheNextCommitHoweverMany) {
    const test::TemporaryFolder folder;
    AccountStore store(folder.path());
    store.addAccount(kEmail, "secret");
    const int learner = store.addLearner(kEmail, {.name = "Sam"});
    // Another connection holds the file's write lock, as a slow disk holds the writer in its commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "accounts.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    constexpr int kChanges = 1000; // many more than a server has workers
    // For each change, how many events the learner had when its sender was told. Changes of one
    // commit see the same number.
    std::vector<std::size_t> seenWhenTold(kChanges);
    std::atomic<int> told = 0, failed = 0;
    std::promise<void> allTold;
    // `commitLater` returns without waiting for the commit, so that this one thread can queue all
    // the changes while the lock is held. The number i serves as the timestamp and makes each
    // event a different one, which keeps any from being dropped as a repeat.
    for (int i = 0; i < kChanges; ++i)
        store.commitLater(store.eventsAdded({{learner, i, "PUX_INFO", "{}"}}), [&, i](std::exception_ptr failure) {
            failed += failure != nullptr;
            seenWhenTold[i] = store.events(learner).size();
            // Counted last, after the element has been written, so that everything is in place
            // when the promise is set.
            if (++told == kChanges) allTold.set_value();
        });
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    allTold.get_future().wait();
    // Distinct numbers stand for distinct commits: 1 and 1000, say, when the writer had already
    // taken the first change and all the others went together.
    EXPECT_EQ(failed, 0);
    // The first, which the writer took before the disk was free, and then all the others in one.
    EXPECT_LE(std::set(seenWhenTold.begin(), seenWhenTold.end()).size(), 2u);
    // None was lost between the queue and the file.
    EXPECT_EQ(AccountStore(folder.path()).events(learner).size(), kChanges);
}

TEST(AccountStore, CommitsAndAnswersOnWhileItsLogIsCopiedIntoTheFile) {
    const test::TemporaryFolder folder;
    // Comes before the store: only files opened after it go through the gate, and it must outlive
    // them.
    GatedDisk disk;
    std::optional<AccountStore> store(folder.path());
    store->addAccount(kEmail, "secret");
    const int learner = store->addLearner(kEmail, {.name = "Sam"});
    std::string text;
    for (int i = 0; text.size() < 60'000; ++i) text += fmt::format("[w{} {}]", i, i * 7919 % 4096);
    // The number of the save makes every blob different, so the last one can be told from the rest
    // at the end.
    const auto blob = [&text](int save) { return wire::packBlob(fmt::format("{}[save {}]", text, save)); };

    // Saves until the log is long enough to be copied, which then waits at the closed gate.
    disk.close();
    int saves = 0;
    // A log frame is a page of 4096 bytes and a header of 24, so this is the length of 1000 pages,
    // 4,120,000 bytes.
    constexpr std::uintmax_t kCopiedFrom = 1000 * (4096 + 24);
    // The saves wait for their commits but not for the copying. The gate holds back only the
    // database's syncs, so the log goes on growing while it is closed.
    while (std::filesystem::file_size(folder.path() / "accounts.db-wal") < kCopiedFrom)
        store->storeBlob(learner, {blob(saves++)});
    ASSERT_TRUE(disk.syncWaits(std::chrono::seconds(10)));

    // Meanwhile the writer commits and answers.
    std::atomic<int> answered = 0;
    std::promise<void> allAnswered;
    constexpr int kMore = 20;
    // Sent without waiting, so that one thread can have all twenty under way; their answers must
    // come while the copying still stands at the gate.
    for (int i = 0; i < kMore; ++i)
        store->commitLater(store->blobStored(learner, {blob(saves + i)}), [&](std::exception_ptr failure) {
            EXPECT_FALSE(failure);
            if (++answered == kMore) allAnswered.set_value();
        });
    EXPECT_EQ(allAnswered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Before the store closes, since its destructor may have to wait for the copying that the gate
    // holds up.
    disk.open();
    store.reset();
    EXPECT_EQ(AccountStore(folder.path()).blob(learner), blob(saves + kMore - 1));
}

// "VmRSS:" is six characters long; `stol` skips the blanks after it and stops before the unit, so
// a line with 1234 kB gives 1234. Without such a line it gives 0.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

TEST(AccountStore, HashesPasswordsSideBySideAndKeepsNoneOfTheirMemory) {
    // scrypt takes 16 MB for each hash: were they kept by each thread that hashed, a pool would hold them many times.
    {
        const std::lock_guard lock(gCallsMutex);
        gHashingThreads.clear();
    }
    // Made before the first reading of the memory, so that whatever the library sets up at its
    // first use is not taken for memory kept.
    const std::string hash = hashDigest(kDigest);
    const long before = residentKilobytes();
    {
        std::vector<std::jthread> hashing;
        for (int i = 0; i < 8; ++i)
            hashing.emplace_back([&hash] {
                for (int j = 0; j < 3; ++j) EXPECT_TRUE(digestMatchesHash(kDigest, hash));
            });
    }
    // Both sides are in kilobytes: 16 << 10 is 16 MB, what a single hash needs. Eight threads that
    // each kept theirs would go beyond it several times over.
    EXPECT_LT(residentKilobytes() - before, 16 << 10);
    const std::lock_guard lock(gCallsMutex);
    EXPECT_GT(gHashingThreads.size(), 1u);
}

TEST(AccountStore, PreparesEachStatementOnceAndKeepsItForTheSavesAndReadsAfter) {
    const test::TemporaryFolder folder;
    AccountStore store(folder.path());
    store.addAccount(kEmail, "secret");
    const int learner = store.addLearner(kEmail, {.name = "Sam"});
    // Saves, adds an event and reads both back, with different content in each round, so that no
    // step can be skipped as a repeat.
    const auto saveAndRead = [&](int round) {
        store.storeBlob(learner, {wire::packBlob(fmt::format("[[save {}]]", round))});
        store.addEvents({{learner, round, "PUX_INFO", "{}"}});
        EXPECT_EQ(store.blob(learner), wire::packBlob(fmt::format("[[save {}]]", round)));
        EXPECT_EQ(store.events(learner).size(), round + 1);
    };
    saveAndRead(0);
    // Taken after one full round, when each statement has had its first use; the 19 rounds that
    // follow must prepare none.
    const int preparedAtFirst = gPrepared;
    for (int round = 1; round < 20; ++round) saveAndRead(round);
    EXPECT_EQ(gPrepared - preparedAtFirst, 0);
}

// With a lifetime of zero a ticket has run out as soon as it is issued, so the test need not wait.
// Both ways of handing one in must refuse it.
TEST(Tickets, Expire) {
    Tickets<int> tickets(std::chrono::seconds(0));
    EXPECT_FALSE(tickets.use(tickets.issue(1)));
    EXPECT_FALSE(tickets.redeem(tickets.issue(1)));
}

TEST(ServerProgram, ManagesAccountsAndRefusesBadArguments) {
    const test::TemporaryFolder folder;
    // Runs the program through the shell with the password on its standard input, and takes the
    // exit status 0 as success. The folder is quoted, since its path may hold blanks.
    const auto succeeds = [&](const std::string& arguments) {
        return std::system(("echo secret | '" SERVER_PROGRAM "' --data '" + folder.path().string() + "' " + arguments +
                            " >/dev/null 2>&1")
                               .c_str()) == 0;
    };
    // The order matters: the account must be there before the learner, and the learner before the
    // lesson and the assessment. "Ana" alone is enough to find "Ana Paz".
    for (const char* good : {"add-account a@b.c", "add-learner a@b.c 'Ana Paz' --language es-MX --class Bees",
                             "set-lesson a@b.c Ana 12", "order-assessment a@b.c Ana end-of-year --level 3", "list"})
        EXPECT_TRUE(succeeds(good)) << good;
    for (const char* bad : {"", "add-account a@b.c", "add-learner x@b.c Ana", "add-learner a@b.c 'A>'",
                            "set-lesson a@b.c Ana 70", "set-lesson a@b.c Bo 3", "serve --listen 0.0.0.0"})
        EXPECT_FALSE(succeeds(bad)) << bad;

    AccountStore store(folder.path());
    const Learner ana = store.learnerNamed("a@b.c", "Ana Paz");
    // `echo` ends its line with a newline, which must not have become part of the password: the
    // digest is that of "secret" alone.
    EXPECT_TRUE(store.digestMatches(ana.account, kDigest));
    // Shows that each option went to its own field, and that recording stays off when nothing asks
    // for it.
    EXPECT_EQ(std::tie(ana.language, ana.className, ana.lessonOrder, ana.eoyAssess, ana.recording),
              std::tuple("es-MX", "Bees", 12, 3, false));
}

} // namespace
} // namespace blorvy::accounts
