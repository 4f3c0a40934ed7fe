#include "accounts/account_store.h"

#include "accounts/password.h"
#include "wire/encoding.h"
#include "wire/packed_blob.h"

#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace blorvy::accounts {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS classes (
    id INTEGER PRIMARY KEY, account INTEGER NOT NULL REFERENCES accounts, name TEXT NOT NULL, UNIQUE (account, name));
CREATE TABLE IF NOT EXISTS learners (
    id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL REFERENCES accounts,
    first_name TEXT NOT NULL, last_name TEXT NOT NULL, gender TEXT NOT NULL, language TEXT NOT NULL,
    class INTEGER REFERENCES classes, recording INTEGER NOT NULL,
    lesson_order INTEGER NOT NULL DEFAULT 0, lesson_order_stage TEXT NOT NULL DEFAULT 'new',
    change_assess INTEGER NOT NULL DEFAULT 0, eoy_assess INTEGER NOT NULL DEFAULT 0,
    UNIQUE (account, first_name, last_name));
CREATE TABLE IF NOT EXISTS profiles (
    learner INTEGER PRIMARY KEY REFERENCES learners, blob TEXT NOT NULL, outfit TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY, learner INTEGER NOT NULL REFERENCES learners, timestamp INTEGER NOT NULL,
    type TEXT NOT NULL, details TEXT NOT NULL, fingerprint TEXT NOT NULL, UNIQUE (learner, timestamp, fingerprint));
CREATE TABLE IF NOT EXISTS set_aside (
    id INTEGER PRIMARY KEY, learner INTEGER NOT NULL REFERENCES learners, blob TEXT NOT NULL, outfit TEXT NOT NULL,
    set_aside_at INTEGER NOT NULL, told INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS saves_taken (
    id INTEGER PRIMARY KEY, learner INTEGER NOT NULL REFERENCES learners, digest TEXT NOT NULL,
    reference TEXT NOT NULL, continued TEXT NOT NULL, sender TEXT NOT NULL, saved_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS saves_taken_of_learner ON saves_taken (learner);
CREATE TABLE IF NOT EXISTS recordings (
    learner INTEGER NOT NULL REFERENCES learners, content TEXT NOT NULL, wav BLOB NOT NULL,
    PRIMARY KEY (learner, content));
)";

const std::string kSelectLearners =
    "SELECT l.id, l.account, first_name, last_name, gender, language, c.name, c.id, recording, lesson_order, "
    "change_assess, eoy_assess FROM learners l LEFT JOIN classes c ON c.id = l.class ";

constexpr int kLastLesson = 69, kLastLevel = 12;
constexpr int kBackToSchoolOrder = 1, kMidYearOrder = 4;
constexpr std::size_t kLongestName = 64, kLongestEmail = 254, kFingerprintDigits = 16;

void require(bool condition, const std::string& problem) {
    if (!condition) throw std::runtime_error(problem);
}

std::filesystem::path databaseFile(const std::filesystem::path& dataFolder) {
    std::filesystem::create_directories(dataFolder);
    return dataFolder / "accounts.db";
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool isPlainText(std::string_view text, std::string_view forbidden) {
    return !text.empty() && text.find_first_of(forbidden) == std::string_view::npos &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c); });
}

void requireName(std::string_view name) {
    require(isPlainText(name, "\"\\<>") && name.size() <= kLongestName && name.front() != ' ' && name.back() != ' ',
            fmt::format("a name needs 1 to {} characters, no blank at either end and none of < > \" \\", kLongestName));
}

std::string hashPassword(std::string_view password) {
    require(!password.empty(), "the password is empty");
    return hashDigest(wire::md5Hex(password));
}

Learner readLearner(const Statement& row) {
    const auto number = [&row](int column) { return static_cast<int>(row.integer(column)); };
    return {.id = number(0),
            .account = row.integer(1),
            .firstName = row.text(2),
            .lastName = row.text(3),
            .gender = row.text(4),
            .language = row.text(5),
            .className = row.text(6),
            .classId = number(7),
            .recording = number(8) != 0,
            .lessonOrder = number(9),
            .changeAssess = number(10),
            .eoyAssess = number(11)};
}

std::optional<AccountId> findAccountIn(Database& database, std::string_view email) {
    auto row = database.query("SELECT id FROM accounts WHERE email = ?", lowerCase(email));
    return row.next() ? std::optional(row.integer(0)) : std::nullopt;
}

AccountId requireAccountIn(Database& database, std::string_view email) {
    const auto account = findAccountIn(database, email);
    require(account.has_value(), fmt::format("there is no account {}", email));
    return *account;
}

std::vector<Learner> learnersIn(Database& database, AccountId account) {
    std::vector<Learner> all;
    for (auto row = database.query((kSelectLearners + "WHERE l.account = ? ORDER BY l.id").c_str(), account);
         row.next();)
        all.push_back(readLearner(row));
    return all;
}

/// Hexadecimal digits of either case; compared in place, since the writer compares two profiles at every save.
bool sameBlob(std::string_view one, std::string_view other) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::ranges::equal(one, other, {}, lower, lower);
}

double secondsNow() {
    return static_cast<double>(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

/// Whether the save took up what is held: by the copy that it names, or, from a game that names none, by its stamp.
/// `stamp` is the save's own, as `wire::trustedSaveTime` has it.
bool goesOnFrom(const Save& save, double stamp, std::string_view held) {
    if (save.reference) return sameBlob(*save.reference, held);
    return stamp >= wire::trustedSaveTime(held, secondsNow());
}

/// Of the copies set aside that the family has been told of, the newest are kept, so that the file does not grow
/// without end; none that it has not been told of is dropped, however many: each holds play that no other copy is
/// known to hold.
constexpr int kMostToldSetAside = 50;

/// Each copy once.
void keepAside(Database& database, int learner, const Save& play) {
    if (database.query("SELECT 1 FROM set_aside WHERE learner = ? AND lower(blob) = lower(?)", learner, play.blob)
            .next())
        return;
    database.run("INSERT INTO set_aside (learner, blob, outfit, set_aside_at) VALUES (?, ?, ?, ?)", learner, play.blob,
                 play.outfit, static_cast<std::int64_t>(secondsNow()));
    database.run("DELETE FROM set_aside WHERE learner = ? AND told = 1 AND id NOT IN "
                 "(SELECT id FROM set_aside WHERE learner = ? AND told = 1 ORDER BY id DESC LIMIT ?)",
                 learner, learner, kMostToldSetAside);
}

/// A copy as the saves taken remember it, whatever the case of its letters: 64 bits, among a learner's few.
std::string digestOf(std::string_view blob) {
    return wire::sha256Hex(lowerCase(blob)).substr(0, 16);
}

/// Of each learner, the last saves taken as the profile are remembered: enough to know one that is sent again after
/// its answer was lost, whether what came after it went on from it, and the one that a later save of the same sign-in
/// went on from. Some 2.5 KB a learner.
constexpr int kSavesRemembered = 32;

/// What the saves taken remember of a save, worked out before the writer's turn, which it would hold up.
struct Remembered {
    std::string digest, reference; ///< of its copy, and of the one that it names ("" for none)
    std::int64_t savedAt = 0;      ///< by its stamp
    /// Its stamp as judged, read here rather than in the writer's transaction that every change waits for.
    double stamp = 0;
};

Remembered rememberedOf(const Save& save) {
    const double stamp = wire::trustedSaveTime(save.blob, secondsNow());
    return {.digest = digestOf(save.blob),
            .reference = save.reference ? digestOf(*save.reference) : "",
            .savedAt = static_cast<std::int64_t>(stamp),
            .stamp = stamp};
}

/// Whether this save, the same copy from the same reference, was taken before, as one sent again after its answer
/// was lost is, and its play is kept still: held, set aside, or in a copy that went on from it, as far back as the
/// saves taken are remembered. Not where a save from an older game, which names no copy, took its place.
bool keptSince(Database& database, int learner, const Save& save, const Remembered& remembered) {
    if (!save.reference || !database
                                .query("SELECT 1 FROM saves_taken WHERE learner = ? AND digest = ? AND reference = ?",
                                       learner, remembered.digest, remembered.reference)
                                .next())
        return false;
    std::vector<std::string> next;
    for (auto row = database.query("SELECT blob FROM profiles WHERE learner = ? UNION ALL "
                                   "SELECT blob FROM set_aside WHERE learner = ?",
                                   learner, learner);
         row.next();)
        next.push_back(digestOf(row.text(0)));
    std::set<std::string> seen;
    while (!next.empty()) {
        const std::string digest = std::move(next.back());
        next.pop_back();
        if (digest == remembered.digest) return true;
        if (digest.empty() || !seen.insert(digest).second) continue;
        for (auto row =
                 database.query("SELECT continued FROM saves_taken WHERE learner = ? AND digest = ?", learner, digest);
             row.next();)
            next.push_back(row.text(0));
    }
    return false;
}

/// The digest of the copy that the save went on from: the one that it names, or, when the same sign-in's saves from
/// that copy were taken since but their answers were lost, the last of them saved before this one, which the game
/// went on from all the same.
std::optional<std::string> continuedCopy(Database& database, int learner, const Save& save,
                                         const Remembered& remembered) {
    if (!save.reference) return std::nullopt;
    if (save.sender.empty()) return remembered.reference;
    auto row = database.query("SELECT digest FROM saves_taken WHERE learner = ? AND sender = ? AND reference = ? AND "
                              "digest <> ? AND saved_at <= ? ORDER BY saved_at DESC, id DESC LIMIT 1",
                              learner, save.sender, remembered.reference, remembered.digest, remembered.savedAt);
    return row.next() ? row.text(0) : remembered.reference;
}

/// The copies set aside that a save holds now, since it went on from them: the one that it names, and the one that
/// it went on from, known by its digest, when that is another.
void takeBack(Database& database, int learner, const Save& save, const Remembered& remembered,
              const std::string& continued) {
    database.run("DELETE FROM set_aside WHERE learner = ? AND lower(blob) = lower(?)", learner, *save.reference);
    if (continued == remembered.reference) return;
    std::vector<std::int64_t> held;
    for (auto row = database.query("SELECT id, blob FROM set_aside WHERE learner = ?", learner); row.next();)
        if (digestOf(row.text(1)) == continued) held.push_back(row.integer(0));
    for (const std::int64_t id : held) database.run("DELETE FROM set_aside WHERE id = ?", id);
}

/// Makes the save the learner's profile. One sent again after its answer was lost, whose play is kept still, changes
/// nothing, when `resent` may be. The copy held is set aside unless the save went on from it.
void take(Database& database, int learner, const Save& save, const Remembered& remembered, bool resent) {
    // Looked at in the writer's transaction, so that of two saves that arrive together each sees the other.
    std::optional<Save> held;
    {
        auto row = database.query("SELECT blob, outfit FROM profiles WHERE learner = ?", learner);
        if (row.next()) held = Save{.blob = row.text(0), .outfit = row.text(1)};
    }
    const bool same = held && sameBlob(held->blob, save.blob);
    if (resent && !same && keptSince(database, learner, save, remembered)) return;
    const auto continued = continuedCopy(database, learner, save, remembered);
    if (held && !same && !goesOnFrom(save, remembered.stamp, held->blob) && continued != digestOf(held->blob))
        keepAside(database, learner, *held);
    // Play that this save went on from is in it now.
    if (continued) takeBack(database, learner, save, remembered, *continued);
    database.run("INSERT OR REPLACE INTO profiles VALUES (?, ?, ?)", learner, save.blob, save.outfit);
    if (!same) {
        database.run("INSERT INTO saves_taken (learner, digest, reference, continued, sender, saved_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     learner, remembered.digest, remembered.reference, continued.value_or(""), save.sender,
                     remembered.savedAt);
        database.run("DELETE FROM saves_taken WHERE learner = ? AND id <= "
                     "(SELECT id FROM saves_taken WHERE learner = ? ORDER BY id DESC LIMIT 1 OFFSET ?)",
                     learner, learner, kSavesRemembered);
    }
    database.run("UPDATE learners SET lesson_order = 0, lesson_order_stage = 'new' "
                 "WHERE id = ? AND lesson_order_stage = 'fetched'",
                 learner);
    if (save.changeAssess != 0)
        database.run("UPDATE learners SET change_assess = 0 WHERE id = ? AND change_assess = ?", learner,
                     save.changeAssess);
    if (save.eoyAssess != 0)
        database.run("UPDATE learners SET eoy_assess = 0 WHERE id = ? AND eoy_assess = ?", learner, save.eoyAssess);
}

/// As SQLite would copy the log into the file itself; the copier does it beside the writer, which goes on committing.
constexpr int kLogPagesCopied = 1000;
/// The writer starts the log again once it is this long (64 MB), which holds the writer up while the last pages go
/// into the file. The log starts again by itself whenever the copier has caught up before the next commit.
constexpr int kMostLogPages = 16000;

/// A change that comes while those before it have waited longer than this for the writer, and not only for a moment,
/// is not made: the device is told to send it again later, so that the answers of those that are made stay quick
/// however many devices save at once. A transaction that waits for the disk's sync takes tens of milliseconds on a busy
/// disk, and those that came meanwhile wait for it, then for their own.
constexpr auto kPatienceForTheDisk = std::chrono::milliseconds(50), kLongWaitsFor = std::chrono::milliseconds(200);

/// Of each connection for reading, of which there may be as many as workers: the system keeps the file's pages too.
constexpr const char* kReaderCache = "PRAGMA cache_size = -512";

} // namespace

AccountStore::AccountStore(const std::filesystem::path& dataFolder)
    : file(databaseFile(dataFolder)), writer(file, kSchema), changesWait(kPatienceForTheDisk, kLongWaitsFor) {
    writer.copyLogLater();
    giveBack(takeReader());
    copying = std::thread([this] {
        pthread_setname_np(pthread_self(), "store copier");
        copyAll();
    });
    writing = std::thread([this] {
        pthread_setname_np(pthread_self(), "store writer");
        writeAll();
    });
}

std::unique_ptr<Database> AccountStore::takeReader() {
    {
        const std::lock_guard lock(readersMutex);
        if (!readers.empty()) {
            std::unique_ptr<Database> reader = std::move(readers.back());
            readers.pop_back();
            return reader;
        }
    }
    auto reader = std::make_unique<Database>(file, nullptr);
    reader->runScript(kReaderCache);
    return reader;
}

void AccountStore::giveBack(std::unique_ptr<Database> reader) {
    const std::lock_guard lock(readersMutex);
    readers.push_back(std::move(reader));
}

AccountStore::~AccountStore() {
    {
        const std::lock_guard lock(changesMutex);
        stopping = true;
    }
    changesWaiting.notify_all();
    writing.join();
    {
        const std::lock_guard lock(copyMutex);
        copierStopping = true;
    }
    copyWanted.notify_all();
    copying.join();
}

void AccountStore::commitLater(Change change, Committed committed) {
    {
        const std::lock_guard lock(changesMutex);
        changes.push_back({std::move(change), std::move(committed)});
    }
    changesWaiting.notify_one();
}

bool AccountStore::changesWaitTooLong() {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(changesMutex);
    return changesWait.turnsAway(changes.empty() ? std::chrono::steady_clock::duration{} : now - changes.front().queued,
                                 now);
}

void AccountStore::commit(Change change) {
    struct {
        std::exception_ptr failure{};
        bool done = false;
        /// Each waiting thread is woken for its own change; the others sleep on.
        std::condition_variable over{};
    } waiting;
    commitLater(std::move(change), [this, &waiting](std::exception_ptr failure) {
        // Told under the lock, so that the waiting thread cannot leave, and take `waiting` away, before it is told.
        const std::lock_guard lock(changesMutex);
        waiting.failure = std::move(failure);
        waiting.done = true;
        waiting.over.notify_one();
    });
    std::unique_lock lock(changesMutex);
    waiting.over.wait(lock, [&waiting] { return waiting.done; });
    if (waiting.failure) std::rethrow_exception(waiting.failure);
}

void AccountStore::writeAll() {
    while (true) {
        std::vector<Queued> batch;
        {
            std::unique_lock lock(changesMutex);
            changesWaiting.wait(lock, [this] { return stopping || !changes.empty(); });
            if (changes.empty()) return;
            // All that came while the last commit waited for the disk, however many: the longer the disk takes, the
            // more each of its waits must carry, or the changes would wait longer and longer.
            const auto now = std::chrono::steady_clock::now();
            changesWait.left(now - changes.front().queued, now);
            batch.reserve(changes.size());
            for (Queued& queued : changes) batch.push_back(std::move(queued));
            changes.clear();
        }
        // Each change in a savepoint of its own, so that one that fails leaves the others to be committed.
        std::vector<std::exception_ptr> failures(batch.size());
        try {
            Database::Transaction transaction(writer);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                writer.run("SAVEPOINT change");
                try {
                    batch[i].change(writer);
                    writer.run("RELEASE change");
                } catch (const DamagedDatabase&) {
                    throw;
                } catch (...) {
                    failures[i] = std::current_exception();
                    writer.run("ROLLBACK TO change");
                    writer.run("RELEASE change");
                }
            }
            transaction.commit();
        } catch (...) {
            std::fill(failures.begin(), failures.end(), std::current_exception());
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            try {
                batch[i].committed(failures[i]);
            } catch (const std::exception& error) {
                std::fputs(fmt::format("account store: {}\n", error.what()).c_str(), stderr);
            }
        }
        // The log is copied into the file once those whose changes it holds have their answers, not before.
        keepLogShort();
    }
}

void AccountStore::keepLogShort() {
    const int pages = writer.logPages();
    // Each copy ends with a wait for the disk, so the copier is asked again only once as much again has come.
    if (pages < copiedUpTo) copiedUpTo = 0; // the log has started again
    if (pages < copiedUpTo + kLogPagesCopied) return;
    {
        std::unique_lock lock(copyMutex);
        if (pages < kMostLogPages) {
            if (!isCopying) {
                isCopyWanted = true;
                copiedUpTo = pages;
                copyWanted.notify_one();
            }
            return;
        }
        // The copier has copied most of it by now; what it copies is not copied twice.
        isCopyWanted = false;
        copyWanted.wait(lock, [this] { return !isCopying; });
    }
    copiedUpTo = 0;
    try {
        writer.copyLog();
    } catch (const std::exception&) {
        // Damage shows again at the next change, which reports it.
    }
}

void AccountStore::copyAll() {
    std::optional<Database> copier;
    while (true) {
        {
            std::unique_lock lock(copyMutex);
            isCopying = false;
            copyWanted.notify_all();
            copyWanted.wait(lock, [this] { return copierStopping || isCopyWanted; });
            if (copierStopping) return;
            isCopyWanted = false;
            isCopying = true;
        }
        try {
            if (!copier) copier.emplace(file, nullptr);
            copier->copyLogBeside();
        } catch (const std::exception&) {
            // Damage shows again at the next change, which reports it; the writer starts the log again meanwhile.
        }
    }
}

AccountId AccountStore::addAccount(std::string_view email, std::string_view password) {
    // The game strips "*" from an e-mail, and its remembered sign-in separates fields with ":".
    require(isPlainText(email, " *:\"\\/") && email.size() <= kLongestEmail,
            "an e-mail address must not be empty or hold a blank or any of * : \" \\ /");
    const std::string hash = hashPassword(password);
    return write([&](Database& database) {
        require(
            database.run("INSERT OR IGNORE INTO accounts (email, password_hash) VALUES (?, ?)", lowerCase(email), hash),
            fmt::format("there is already an account {}", email));
        return database.lastInsertedId();
    });
}

void AccountStore::setPassword(std::string_view email, std::string_view password) {
    const std::string hash = hashPassword(password);
    write([&](Database& database) {
        database.run("UPDATE accounts SET password_hash = ? WHERE id = ?", hash, requireAccountIn(database, email));
    });
}

std::vector<Account> AccountStore::accounts() {
    return read([](Database& database) {
        std::vector<Account> all;
        for (auto row = database.query("SELECT id, email FROM accounts ORDER BY email"); row.next();)
            all.push_back({row.integer(0), row.text(1)});
        return all;
    });
}

std::optional<AccountId> AccountStore::findAccount(std::string_view email) {
    return read([&](Database& database) { return findAccountIn(database, email); });
}

std::optional<std::string> AccountStore::passwordHash(AccountId account) {
    return read([&](Database& database) {
        auto row = database.query("SELECT password_hash FROM accounts WHERE id = ?", account);
        if (!row.next()) return std::optional<std::string>();
        std::string hash = row.text(0);
        // Else a damaged page would be told to the parent as a wrong password, and count towards a lock-out.
        if (!isStoredHash(hash)) throw DamagedDatabase(fmt::format("{} is damaged (a password)", file.string()));
        return std::optional(std::move(hash));
    });
}

void AccountStore::requireSoundAccounts() {
    read([](Database& database) { database.requireSoundTable("accounts"); });
}

bool AccountStore::digestMatches(AccountId account, std::string_view digest) {
    const auto hash = passwordHash(account);
    return hash && digestMatchesHash(digest, *hash);
}

int AccountStore::addLearner(std::string_view email, const NewLearner& learner) {
    requireName(learner.name);
    if (!learner.className.empty()) requireName(learner.className);
    require(learner.gender == "F" || learner.gender == "M", "the gender must be F or M");
    require(learner.language == "en-US" || learner.language == "es-MX" || learner.language == "ko-KR",
            "the language must be en-US, es-MX or ko-KR");
    const std::size_t blank = learner.name.find(' ');
    const std::string lastName = blank == std::string::npos ? "" : learner.name.substr(blank + 1);

    return write([&](Database& database) {
        const AccountId account = requireAccountIn(database, email);
        std::int64_t classId = 0;
        if (!learner.className.empty()) {
            database.run("INSERT OR IGNORE INTO classes (account, name) VALUES (?, ?)", account, learner.className);
            auto row =
                database.query("SELECT id FROM classes WHERE account = ? AND name = ?", account, learner.className);
            classId = row.next() ? row.integer(0) : 0;
        }
        require(database.run("INSERT OR IGNORE INTO learners (account, first_name, last_name, gender, language, "
                             "class, recording) VALUES (?, ?, ?, ?, ?, NULLIF(?, 0), ?)",
                             account, learner.name.substr(0, blank), lastName, learner.gender, learner.language,
                             classId, learner.recording),
                fmt::format("{} already has a learner {}", email, learner.name));
        return static_cast<int>(database.lastInsertedId());
    });
}

std::vector<Learner> AccountStore::learners(AccountId account) {
    return read([&](Database& database) { return learnersIn(database, account); });
}

std::optional<Learner> AccountStore::learner(int id) {
    return read([&](Database& database) {
        auto row = database.query((kSelectLearners + "WHERE l.id = ?").c_str(), id);
        return row.next() ? std::optional(readLearner(row)) : std::nullopt;
    });
}

Learner AccountStore::learnerNamed(std::string_view email, std::string_view name) {
    const std::vector<Learner> all =
        read([&](Database& database) { return learnersIn(database, requireAccountIn(database, email)); });
    std::vector<Learner> namesakes;
    for (const Learner& learner : all) {
        if (learner.fullName() == name) return learner;
        if (learner.firstName == name) namesakes.push_back(learner);
    }
    require(!namesakes.empty(), fmt::format("{} has no learner {}", email, name));
    require(namesakes.size() == 1, fmt::format("{} has several learners {}; give the full name", email, name));
    return namesakes.front();
}

void AccountStore::setLesson(int learner, int lesson) {
    require(lesson >= 1 && lesson <= kLastLesson, fmt::format("the lesson must be from 1 to {}", kLastLesson));
    write([&](Database& database) {
        require(database.run("UPDATE learners SET lesson_order = ?, lesson_order_stage = 'new' WHERE id = ?", lesson,
                             learner),
                "there is no such learner");
    });
}

void AccountStore::orderAssessment(int learner, Assessment kind, int level) {
    require(level >= 1 && level <= kLastLevel, fmt::format("the level must be from 1 to {}", kLastLevel));
    const int order = kind == Assessment::MidYear ? kMidYearOrder : kBackToSchoolOrder;
    const bool endOfYear = kind == Assessment::EndOfYear;
    write([&](Database& database) {
        require(database.run("UPDATE learners SET change_assess = ?, eoy_assess = ? WHERE id = ?",
                             endOfYear ? 0 : order, endOfYear ? level : 0, learner),
                "there is no such learner");
    });
}

void AccountStore::noteOrdersTold(AccountId account) {
    // Most sign-ins find no order, and a look costs no wait for the disk.
    const bool anyNew = read([&](Database& database) {
        return database
            .query("SELECT 1 FROM learners WHERE account = ? AND lesson_order != 0 AND "
                   "lesson_order_stage = 'new'",
                   account)
            .next();
    });
    if (!anyNew) return;
    write([&](Database& database) {
        database.run("UPDATE learners SET lesson_order_stage = 'told' "
                     "WHERE account = ? AND lesson_order != 0 AND lesson_order_stage = 'new'",
                     account);
    });
}

AccountStore::Change AccountStore::profileFetchNoted(int learner) {
    return [learner](Database& database) {
        database.run("UPDATE learners SET lesson_order_stage = 'fetched' WHERE id = ? AND lesson_order_stage = 'told'",
                     learner);
    };
}

std::string AccountStore::blob(int learner) {
    return read([&](Database& database) {
        auto row = database.query("SELECT blob FROM profiles WHERE learner = ?", learner);
        return row.next() ? row.text(0) : "";
    });
}

AccountStore::Change AccountStore::blobStored(int learner, const Save& save) {
    if (!wire::isIntactBlob(save.blob)) throw DamagedBlob();
    return [learner, save, remembered = rememberedOf(save)](Database& database) {
        take(database, learner, save, remembered, true);
    };
}

bool AccountStore::keptSince(int learner, const Save& save) {
    return read([&, remembered = rememberedOf(save)](Database& database) {
        return accounts::keptSince(database, learner, save, remembered);
    });
}

AccountStore::Change AccountStore::eventsAdded(const std::vector<Event>& events) {
    // Events carry no id. A resent batch starts with the same events, so twins are told apart by their rank in it.
    std::map<std::string, int> twins;
    std::vector<std::string> fingerprints;
    for (const Event& event : events) {
        const std::string content =
            fmt::format("{} {} {} {}", event.learner, event.timestamp, event.type, event.details);
        fingerprints.push_back(
            wire::sha256Hex(fmt::format("{} {}", twins[content]++, content)).substr(0, kFingerprintDigits));
    }
    return [events, fingerprints = std::move(fingerprints)](Database& database) {
        for (std::size_t i = 0; i < events.size(); ++i)
            database.run("INSERT OR IGNORE INTO events (learner, timestamp, type, details, fingerprint) "
                         "VALUES (?, ?, ?, ?, ?)",
                         events[i].learner, events[i].timestamp, events[i].type, events[i].details, fingerprints[i]);
    };
}

std::vector<SetAsidePlay> AccountStore::setAside(int learner) {
    return read([&](Database& database) {
        std::vector<SetAsidePlay> all;
        for (auto row = database.query("SELECT id, blob, outfit, set_aside_at, told FROM set_aside WHERE learner = ? "
                                       "ORDER BY id",
                                       learner);
             row.next();)
            all.push_back({row.integer(0), row.text(1), row.text(2), row.integer(3), row.integer(4) != 0});
        return all;
    });
}

AccountStore::Change AccountStore::setAsideAdded(int learner, const Save& save) {
    if (!wire::isIntactBlob(save.blob)) throw DamagedBlob();
    return [learner, save, remembered = rememberedOf(save)](Database& database) {
        if (!accounts::keptSince(database, learner, save, remembered)) keepAside(database, learner, save);
    };
}

AccountStore::Change AccountStore::setAsideTold(int learner) {
    return [learner](Database& database) {
        database.run("UPDATE set_aside SET told = 1 WHERE learner = ? AND told = 0", learner);
    };
}

void AccountStore::takeUp(int learner, std::int64_t setAsideId) {
    write([&](Database& database) {
        // Naming no copy that it went on from, it sets the held one aside.
        Save taken{.reference = ""};
        {
            auto row =
                database.query("SELECT blob, outfit FROM set_aside WHERE id = ? AND learner = ?", setAsideId, learner);
            require(row.next(), "no such profile is set aside for this learner");
            taken.blob = row.text(0);
            taken.outfit = row.text(1);
        }
        if (!wire::isIntactBlob(taken.blob)) throw DamagedBlob();
        take(database, learner, taken, rememberedOf(taken), false);
        database.run("DELETE FROM set_aside WHERE id = ?", setAsideId);
    });
}

std::vector<Event> AccountStore::events(int learner) {
    return read([&](Database& database) {
        std::vector<Event> all;
        for (auto row =
                 database.query("SELECT timestamp, type, details FROM events WHERE learner = ? ORDER BY id", learner);
             row.next();)
            all.push_back({learner, row.integer(0), row.text(1), row.text(2)});
        return all;
    });
}

AccountStore::Change AccountStore::recordingStored(int learner, std::string_view contentId, std::string wav) {
    return [learner, contentId = std::string(contentId), wav = std::move(wav)](Database& database) {
        database.run("INSERT OR REPLACE INTO recordings VALUES (?, ?, ?)", learner, contentId, Bytes{wav});
    };
}

std::optional<std::string> AccountStore::recording(int learner, std::string_view contentId) {
    return read([&](Database& database) {
        auto row = database.query("SELECT wav FROM recordings WHERE learner = ? AND content = ?", learner, contentId);
        return row.next() ? std::optional(row.text(0)) : std::nullopt;
    });
}

} // namespace blorvy::accounts
