#pragma once

#include "engine/http.h"
#include "profile/qz_event.h"

#include <memory>
#include <string>
#include <vector>

namespace blorvy::server {

/// One call to the account server: it sends itself, waits, has its reply evaluated, and is sent at most three times.
class httprequest : public QZevent {
public:
    static constexpr float TIMEOUT = 30;
    static constexpr int MAXTRIES = 3;

    const std::string url;
    const int type;
    const std::string data; ///< JSON text, or the bytes of a file upload

    /// What an acceptance acknowledges: a save's profile text, and the stored events that went with the request.
    std::string profileText;
    std::vector<std::string> eventRecords;
    bool isInOfflineCopy = false; ///< of a save

    httprequest(std::string url, int type, std::string data) : url(std::move(url)), type(type), data(std::move(data)) {}

    /// Takes one step. True when that was an attempt to send.
    bool Process();
    bool IsObsolete() const { return mState == State::Finished; }
    bool isReady() const { return mState == State::Ready; }
    bool isUnderWay() const { return mState == State::Waiting || mState == State::Arrived; }
    /// Ends it for good, whatever it was doing.
    void finish();
    /// A newer request replaces this one: it may still get its answer, but is not sent again.
    void supersede();
    /// Its present transfer is not cancelled when the request is dropped.
    void letRunOn() const;

private:
    enum class State { Ready, Waiting, Arrived, Failed, Finished };

    bool sendFirst();
    bool recover();
    void Load();
    void Wait();
    void ReadResponse();
    void fail(const std::string& reason);
    http::Request asPost() const;

    State mState = State::Ready;
    int mTries = 0;
    /// Answers that the server was busy, which do not count as tries, and when to send again after the last.
    int mBusyAnswers = 0;
    double mRetryAt = -1;
    bool mSuperseded = false;
    double mBaseTime = 0;
    long mSentInStep = -1;
    http::TransferPtr mTransfer;
};

/// In the order of creation. Shared, because evaluating one reply may empty the queue.
inline std::vector<std::shared_ptr<httprequest>> reqList;

/// Sends it at once where nothing keeps it back: another sent in this step, an older one not yet sent, or the game
/// being offline.
httprequest& AddEvent(std::string url, int type, std::string data);
/// Steps the requests in order, those that their answers add included, until one attempts to send, and drops the
/// finished ones.
void UpdateEvents();
/// Steps every request once.
void flushRequests();
/// Sends what has not left yet, without waiting for any answer, and empties the queue.
void SendEventsInstantlyAndClear();
/// Whether the text is one of those that say why the server could not be reached, which the start screen translates.
bool isConnectionProblem(const std::string& error);

} // namespace blorvy::server
