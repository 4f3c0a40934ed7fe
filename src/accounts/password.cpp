#include "accounts/password.h"

#include "wire/encoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace blorvy::accounts {
namespace {

constexpr std::size_t kSaltDigits = 32;
constexpr std::size_t kHashBytes = 32;
constexpr int kCost = 1 << 14, kBlockSize = 8, kLanes = 1;

/// scrypt's 16 MB stay with the allocator of the thread that hashed, so that every thread that had hashed once would
/// hold its own: all hashing is done on one thread.
class HashingThread {
public:
    HashingThread() : thread([this] { work(); }) {}
    HashingThread(const HashingThread&) = delete;
    HashingThread& operator=(const HashingThread&) = delete;
    ~HashingThread() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        waiting.notify_all();
        thread.join();
    }

    std::string run(const std::function<std::string()>& hash) {
        std::packaged_task<std::string()> task(hash);
        auto result = task.get_future();
        {
            const std::lock_guard lock(mutex);
            tasks.push_back(&task);
        }
        waiting.notify_one();
        return result.get();
    }

private:
    void work() {
        while (true) {
            std::packaged_task<std::string()>* task = nullptr;
            {
                std::unique_lock lock(mutex);
                waiting.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty()) return;
                task = tasks.front();
                tasks.pop_front();
            }
            (*task)();
        }
    }

    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<std::packaged_task<std::string()>*> tasks;
    bool stopping = false;
    std::thread thread; ///< Last, so that it starts once the rest is there.
};

std::string hashHere(std::string_view digest, std::string_view salt) {
    std::string hash(kHashBytes, '\0');
    if (EVP_PBE_scrypt(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                       kCost, kBlockSize, kLanes, 0, reinterpret_cast<unsigned char*>(hash.data()), hash.size()) != 1)
        throw std::runtime_error("the password could not be hashed");
    return std::string(salt) + wire::toHex(hash);
}

std::string saltedHash(std::string_view digest, std::string_view salt) {
    static HashingThread hashing;
    return hashing.run([&] { return hashHere(digest, salt); });
}

} // namespace

std::string hashDigest(std::string_view digest) {
    return saltedHash(digest, wire::toHex(wire::randomBytes(kSaltDigits / 2)));
}

bool digestMatchesHash(std::string_view digest, std::string_view stored) {
    const std::string hash = saltedHash(digest, stored.substr(0, kSaltDigits));
    return hash.size() == stored.size() && CRYPTO_memcmp(hash.data(), stored.data(), hash.size()) == 0;
}

} // namespace blorvy::accounts
