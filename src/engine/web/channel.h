#pragma once

#include "engine/texture.h"

#include <sys/mman.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <span>

/// The link between the game and its browser program: a socket for short packets, and shared memory for one picture.
namespace blorvy::web {

/// The descriptors under which the browser program finds the two.
inline constexpr int kSocket = 3, kPictureMemory = 4;
inline constexpr size_t kMostPixels = 1600 * 1600;

enum class Kind : char {
    // From the game. After `Picture` the memory is the game's until it answers `PictureTaken`.
    Open,
    Load,
    Ask,
    Notify,
    Point,
    Resize,
    SetPainted,
    Kill,
    Close,
    PictureTaken,
    // From the browser.
    Loaded,
    Sent,
    Answered,
    Noticed,
    Failed,
    Picture,
};

struct Head {
    Kind kind;
    int page = 0;
    int choice = 0; ///< a `Pointer`, or whether to paint
    Vec2 place{0};  ///< or a size
};

struct Packet : Head {
    std::string text;
};

inline bool send(int socket, const Head& head, std::string_view text = {}) {
    const std::string bytes = std::string(reinterpret_cast<const char*>(&head), sizeof head).append(text);
    ssize_t sent;
    while ((sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL)) < 0 && errno == EINTR) {}
    return sent >= 0;
}

/// Without waiting. `ended` is set when the other side is gone.
inline std::optional<Packet> receive(int socket, bool& ended) {
    const ssize_t size = recv(socket, nullptr, 0, MSG_DONTWAIT | MSG_PEEK | MSG_TRUNC);
    if (size < static_cast<ssize_t>(sizeof(Head))) {
        ended = size >= 0 || (errno != EAGAIN && errno != EINTR);
        return std::nullopt;
    }
    std::string bytes(size, 0);
    recv(socket, bytes.data(), bytes.size(), 0);
    Head head;
    std::memcpy(&head, bytes.data(), sizeof head);
    return Packet{head, bytes.substr(sizeof head)};
}

/// Empty when it cannot be mapped.
inline std::span<Pixel> mapPicture(int memory) {
    void* start = mmap(nullptr, kMostPixels * sizeof(Pixel), PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    return start == MAP_FAILED ? std::span<Pixel>() : std::span(static_cast<Pixel*>(start), kMostPixels);
}

} // namespace blorvy::web
