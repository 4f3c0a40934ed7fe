#pragma once

#include "accounts/database.h"
#include "wire/standing_wait.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace blorvy::accounts {

using AccountId = std::int64_t;

struct Account {
    AccountId id = 0;
    std::string email;
};

struct NewLearner {
    std::string name{};             ///< First name, then the last name after a blank if there is one.
    std::string gender = "M";       ///< "F" or "M".
    std::string language = "en-US"; ///< "en-US", "es-MX" or "ko-KR".
    std::string className{};        ///< Empty for no class.
    bool recording = false;
};

struct Learner {
    int id = 0;
    AccountId account = 0;
    std::string firstName, lastName, gender, language, className;
    int classId = 0; ///< 0 for no class.
    bool recording = false;
    /// What a parent or teacher has ordered and the game has not yet taken up; 0 for nothing.
    int lessonOrder = 0, changeAssess = 0, eoyAssess = 0;

    std::string fullName() const { return lastName.empty() ? firstName : firstName + " " + lastName; }
};

/// A profile as the game saves it, with the assessment orders that it has taken up.
struct Save {
    std::string blob{};
    std::string outfit{};
    int changeAssess = 0, eoyAssess = 0;
    /// The copy that the play went on from, as the game was told the server held it; nothing from a game that does
    /// not say.
    std::optional<std::string> reference{};
    /// Stands for the sign-in that sent it, whose saves follow one another; empty where that is not known.
    std::string sender{};
};

/// A learner's profile that a save from another copy took the place of, kept as it was.
struct SetAsidePlay {
    std::int64_t id = 0;
    std::string blob, outfit;
    std::int64_t setAsideAt = 0; ///< seconds since 1970 on the server's clock
    bool told = false;           ///< a fetch of the learner's profile has told the game of it
};

struct Event {
    int learner = 0;
    std::int64_t timestamp = 0;
    std::string type, details;
};

struct DamagedBlob : std::runtime_error {
    DamagedBlob() : std::runtime_error("the profile does not match its checksum and length") {}
};

enum class Assessment { BackToSchool, MidYear, EndOfYear };

/// Accounts, learners, profiles, learning events and recordings, in one file of a data folder. Safe to share between
/// threads, and between processes. What cannot be done throws std::runtime_error with a text for the user.
///
/// Every change returns once it is on the disk. One thread writes them: all the changes that arrive while a transaction
/// commits go into the next one together, so that many learners saving at once cost few waits for the disk however
/// slow it is. Another thread copies the log into the file meanwhile. Reading goes on beside the writing, each read on
/// a connection that no other thread uses meanwhile. A caller that has other work to do meanwhile hands a change over
/// with `commitLater`, and is told once it is on the disk.
class AccountStore {
public:
    /// What a change does in the writer's transaction. It owns what it writes.
    using Change = std::function<void(Database&)>;
    /// Told on the writer's thread once the change is committed, with nothing, or why it could not be.
    using Committed = std::function<void(std::exception_ptr failure)>;

    /// Creates the folder and the file when they are missing; refuses a damaged file (Database). What the check at
    /// the start did not look at throws DamagedDatabase at the read or change that finds it damaged.
    explicit AccountStore(const std::filesystem::path& dataFolder);
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;
    ~AccountStore();

    AccountId addAccount(std::string_view email, std::string_view password);
    void setPassword(std::string_view email, std::string_view password);
    std::vector<Account> accounts();
    std::optional<AccountId> findAccount(std::string_view email);
    /// `digest` is the password as it travels. Slow by design.
    bool digestMatches(AccountId account, std::string_view digest);
    /// What is stored of the password (password.h), which changes with every new password. Throws DamagedDatabase for
    /// one that no password could have left.
    std::optional<std::string> passwordHash(AccountId account);
    /// Throws DamagedDatabase unless the accounts and their index are whole, before a sign-in counts as failed.
    void requireSoundAccounts();

    /// Returns the learner's id, which the game knows as the avatar id.
    int addLearner(std::string_view email, const NewLearner& learner);
    std::vector<Learner> learners(AccountId account);
    std::optional<Learner> learner(int id);
    /// The account's learner with this full name, or the only one with this first name.
    Learner learnerNamed(std::string_view email, std::string_view name);

    /// Moves the learner to a lesson, 1 to 69, at the next sign-in.
    void setLesson(int learner, int lesson);
    /// `level`, 1 to 12, is where an end-of-year assessment starts.
    void orderAssessment(int learner, Assessment kind, int level = 1);
    /// Nothing acknowledges a lesson order, so it ends at the first save after it was told and the profile fetched.
    void noteOrdersTold(AccountId account);
    void noteProfileFetched(int learner) { commit(profileFetchNoted(learner)); }
    Change profileFetchNoted(int learner);

    /// The packed blob (wire::packBlob); empty for a learner who has not played.
    std::string blob(int learner);
    /// Throws DamagedBlob, and keeps the stored one, unless the blob is intact.
    void storeBlob(int learner, const Save& save) { commit(blobStored(learner, save)); }
    /// The same change, to commit later; throws DamagedBlob at once. A save that names the copy that it went on from,
    /// and that was taken before, is one sent again after its answer was lost, and changes nothing while its play is
    /// kept still.
    Change blobStored(int learner, const Save& save);
    /// Whether the same profile from the same reference was taken as the learner's before, and its play is kept still:
    /// held, set aside, or in a copy that went on from it, as far as the last saves taken are remembered.
    bool keptSince(int learner, const Save& save);

    /// Keeps each event once, however often its batch is sent.
    void addEvents(const std::vector<Event>& events) {
        if (!events.empty()) commit(eventsAdded(events));
    }
    Change eventsAdded(const std::vector<Event>& events);

    /// Of one learner, the oldest first.
    std::vector<SetAsidePlay> setAside(int learner);
    /// Keeps a profile aside that is not to take the held one's place.
    Change setAsideAdded(int learner, const Save& save);
    Change setAsideTold(int learner);
    /// Makes a profile that was set aside the learner's own again, and sets aside the one held meanwhile. Throws
    /// std::runtime_error when there is no such profile.
    void takeUp(int learner, std::int64_t setAsideId);
    std::vector<Event> events(int learner);

    void storeRecording(int learner, std::string_view contentId, std::string_view wav) {
        commit(recordingStored(learner, contentId, std::string(wav)));
    }
    Change recordingStored(int learner, std::string_view contentId, std::string wav);
    std::optional<std::string> recording(int learner, std::string_view contentId);

    /// Makes the change in the writer's next transaction, and tells `committed` once that is over. Returns at once.
    void commitLater(Change change, Committed committed);
    /// Whether a change that comes now is to be told to come back: the oldest of those that wait for the writer's
    /// next transaction has waited longer than the store's patience (50 ms), and so had the oldest of each transaction
    /// for a while (200 ms), as when more come than the writer can commit. A slow moment of the disk sends none back:
    /// each transaction carries all that waited, however many.
    bool changesWaitTooLong();

private:
    struct Queued {
        Change change;
        Committed committed;
        std::chrono::steady_clock::time_point queued = std::chrono::steady_clock::now();
    };

    /// Runs `apply` in the writer's next transaction, and returns what it returns once that is committed.
    template <typename Apply>
    auto write(Apply apply) {
        using Result = std::invoke_result_t<Apply, Database&>;
        if constexpr (std::is_void_v<Result>) {
            commit([&apply](Database& database) { apply(database); });
        } else {
            std::optional<Result> result;
            commit([&](Database& database) { result.emplace(apply(database)); });
            return std::move(*result);
        }
    }
    /// Waits until the change is committed, and throws what kept it from being.
    void commit(Change change);
    void writeAll();
    /// Has the copier copy the log into the file once it is long, and starts it again once it is too long.
    void keepLogShort();
    /// The copier's thread.
    void copyAll();

    /// On a connection that no other thread uses meanwhile: reads of many workers go on side by side.
    template <typename Read>
    auto read(Read read) {
        std::unique_ptr<Database> reader = takeReader();
        struct Giver {
            AccountStore& store;
            std::unique_ptr<Database>& reader;
            ~Giver() { store.giveBack(std::move(reader)); }
        } giver{*this, reader};
        return read(*reader);
    }
    std::unique_ptr<Database> takeReader();
    void giveBack(std::unique_ptr<Database> reader);

    std::filesystem::path file;
    Database writer; ///< The writing thread's alone.
    std::mutex readersMutex;
    std::vector<std::unique_ptr<Database>> readers; ///< those that no thread uses now, as many as read at once

    std::mutex changesMutex;
    std::condition_variable changesWaiting;
    std::deque<Queued> changes;
    wire::StandingWait changesWait;
    bool stopping = false;
    std::thread writing;

    /// Copies the log into the file on a connection of its own, so that the writer goes on committing meanwhile.
    std::mutex copyMutex;
    std::condition_variable copyWanted;
    bool isCopyWanted = false, isCopying = false, copierStopping = false;
    int copiedUpTo = 0; ///< The log's length when the copier was last asked; the writer's alone.
    std::thread copying;
};

} // namespace blorvy::accounts
