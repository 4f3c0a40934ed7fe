#include "engine/inner/scaler.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blorvy {
namespace {

/// Of a place along an axis of the scaled picture, the first of the two pixels it reads and the weight of the second,
/// of 256.
struct Tap {
    int first;
    std::uint16_t weight;
};

/// As the driver reads at pixel centres: the place in the picture, in single precision, and the weight rounded to
/// eight bits. At the edges both pixels read are the edge's: the second is then read with the whole weight, or none,
/// so that the two read are always side by side within the picture.
Tap tapOf(int at, int from, int to) {
    const float place = (at + 0.5f) / to * from - 0.5f;
    const float low = std::floor(place);
    int first = int(low), weight = int(std::lround((place - low) * 256));
    if (weight == 256) ++first, weight = 0;
    if (from < 2) return {0, 0};
    if (first < 0) return {0, 0};
    if (first >= from - 1) return {from - 2, 256};
    return {first, std::uint16_t(weight)};
}

std::vector<Tap> tapsAlong(int from, int to, int start, int end) {
    std::vector<Tap> taps;
    taps.reserve(std::max(0, end - start));
    for (int at = start; at < end; ++at) taps.push_back(tapOf(at, from, to));
    return taps;
}

/// (a * (256 - w) + b * w + 128) / 256, which stays within 16 bits.
std::uint8_t mix(int a, int b, int weight) {
    return std::uint8_t((a * (256 - weight) + b * weight + 128) >> 8);
}

/// Of a row of the picture read, the pixels that the taps read, mixed along it. `weights` holds, for each tap, those
/// of the first pixel four times and of the second four times, as 16 bits each.
void mixAlong(const Pixel* row, int width, const Tap* taps, const std::uint16_t* weights, int count, Pixel* into,
              bool swap) {
    int at = 0;
#if defined(__SSE2__)
    if (width >= 2) {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        for (; at + 2 <= count; at += 2) {
            const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + taps[at].first));
            const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + taps[at + 1].first));
            const auto* weight = reinterpret_cast<const __m128i*>(weights + 8 * at);
            const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(left, zero), _mm_loadu_si128(weight));
            const __m128i hi = _mm_mullo_epi16(_mm_unpacklo_epi8(right, zero), _mm_loadu_si128(weight + 1));
            __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
            sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
            if (swap) sum = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sum, 0xc6), 0xc6);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(into + at), _mm_packus_epi16(sum, sum));
        }
    }
#endif
    for (; at < count; ++at) {
        const Tap tap = taps[at];
        const Pixel& a = row[tap.first];
        const Pixel& b = row[std::min(tap.first + 1, width - 1)];
        const Pixel mixed{mix(a.r, b.r, tap.weight), mix(a.g, b.g, tap.weight), mix(a.b, b.b, tap.weight),
                          mix(a.a, b.a, tap.weight)};
        into[at] = swap ? Pixel{mixed.b, mixed.g, mixed.r, mixed.a} : mixed;
    }
}

/// Two rows mixed, channel by channel.
void mixBetween(const Pixel* upper, const Pixel* lower, int count, int weight, Pixel* into) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* out = reinterpret_cast<std::uint8_t*>(into);
    const int bytes = count * 4;
    int at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i first = _mm_set1_epi16(short(256 - weight)), second = _mm_set1_epi16(short(weight));
    for (; at + 16 <= bytes; at += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
        const auto mixed = [&](__m128i p, __m128i q) {
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(p, first), _mm_mullo_epi16(q, second));
            return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        };
        const __m128i lo = mixed(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i hi = mixed(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; at < bytes; ++at) out[at] = mix(a[at], b[at], weight);
}

/// Each colour of a row times `keep` 255ths, rounded, and `add`, the alpha as it is; `add` in the row's order.
void dim(Pixel* row, int count, int keep, Pixel add) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(row);
    const int length = count * 4;
    // (x * k + 128 + ((x * k + 128) >> 8)) >> 8 is x * k / 255 rounded, for x and k of eight bits.
    const auto scaled = [](int value, int by) {
        const int product = value * by + 128;
        return (product + (product >> 8)) >> 8;
    };
    const std::uint8_t adds[4] = {add.r, add.g, add.b, 0};
    int at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i by =
        _mm_setr_epi16(short(keep), short(keep), short(keep), 255, short(keep), short(keep), short(keep), 255);
    const __m128i plus = _mm_setr_epi16(add.r, add.g, add.b, 0, add.r, add.g, add.b, 0);
    const auto times = [&](__m128i x) {
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(x, by), half);
        return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8), plus);
    };
    for (; at + 16 <= length; at += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + at),
                         _mm_packus_epi16(times(_mm_unpacklo_epi8(x, zero)), times(_mm_unpackhi_epi8(x, zero))));
    }
#endif
    for (; at < length; ++at) {
        const int channel = at % 4;
        bytes[at] = std::uint8_t(std::min(255, scaled(bytes[at], channel == 3 ? 255 : keep) + adds[channel]));
    }
}

/// Each pixel of `into` the mean of two by two of the rows `upper` and `lower`, channel by channel, rounded to the
/// nearest.
void averageRows(const Pixel* upper, const Pixel* lower, int count, Pixel* into) {
    int at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    for (; at + 2 <= count; at += 2) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 2 * at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 2 * at));
        // The first two pixels of each row, then the next two, as 16 bits a channel.
        const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i next = _mm_add_epi16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(first, next), _mm_unpackhi_epi64(first, next));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(into + at), _mm_packus_epi16(sum, sum));
    }
#endif
    const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* out = reinterpret_cast<std::uint8_t*>(into);
    for (int byte = 4 * at; byte < 4 * count; ++byte) {
        const int left = 2 * byte - byte % 4;
        out[byte] = std::uint8_t((a[left] + a[left + 4] + b[left] + b[left + 4] + 2) >> 2);
    }
}

} // namespace

Scaler::Scaler(int helpers) {
    for (int i = 0; i < helpers; ++i)
        mHelpers.emplace_back([this] {
            pthread_setname_np(pthread_self(), "scaler");
            std::unique_lock lock(mMutex);
            for (;;) {
                mWork.wait(lock, [&] { return mEnding || mNextBand < mBands; });
                if (mEnding) return;
                const int band = mNextBand++;
                lock.unlock();
                scaleBand(*mJob, band);
                lock.lock();
                if (--mBandsLeft == 0) mDone.notify_all();
            }
        });
}

Scaler::~Scaler() {
    {
        const std::lock_guard lock(mMutex);
        mEnding = true;
    }
    mWork.notify_all();
    for (std::thread& helper : mHelpers) helper.join();
}

glm::ivec4 Scaler::readFor(glm::ivec2 from, glm::ivec2 to, glm::ivec4 part) {
    if (part.x >= part.z || part.y >= part.w) return glm::ivec4(0);
    const Tap left = tapOf(part.x, from.x, to.x), right = tapOf(part.z - 1, from.x, to.x);
    const Tap top = tapOf(part.y, from.y, to.y), bottom = tapOf(part.w - 1, from.y, to.y);
    return {left.first, top.first, std::min(right.first + 2, from.x), std::min(bottom.first + 2, from.y)};
}

struct Scaler::Job {
    Pixels from, into;
    glm::ivec2 fromSize;
    glm::ivec4 part;
    bool swapRedAndBlue = false, dims = false;
    Dimming dimming;
    Pixel add;
    std::vector<Tap> along, rows;
    std::vector<std::uint16_t> weights;
    int firstColumn = 0, readWidth = 0, bands = 1, sampled = 1;
};

void Scaler::scale(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
                   bool swapRedAndBlue, Dimming dimming, int sampled) {
    start(from, fromSize, to, part, into, swapRedAndBlue, dimming, sampled);
    finish();
}

void Scaler::start(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
                   bool swapRedAndBlue, Dimming dimming, int sampled) {
    const int width = part.z - part.x, height = part.w - part.y;
    if (width <= 0 || height <= 0 || fromSize.x <= 0 || fromSize.y <= 0) return;
    if (!mJob) mJob = std::make_unique<Job>();
    Job& job = *mJob;
    job.from = from;
    job.into = into;
    job.fromSize = fromSize;
    job.part = part;
    job.swapRedAndBlue = swapRedAndBlue;
    job.sampled = sampled;
    job.dimming = dimming;
    job.dims = dimming != Dimming{};
    job.add = swapRedAndBlue ? Pixel{dimming.add.b, dimming.add.g, dimming.add.r, 0} : dimming.add;
    const std::vector<Tap> columns = tapsAlong(fromSize.x, to.x, part.x, part.z);
    job.rows = tapsAlong(fromSize.y, to.y, part.y, part.w);
    // Columns as read, from the first that any row reads.
    job.firstColumn = columns.front().first;
    job.along = columns;
    for (Tap& tap : job.along) tap.first -= job.firstColumn;
    job.readWidth = std::min(fromSize.x, columns.back().first + 2) - job.firstColumn;
    job.weights.resize(8 * job.along.size());
    for (size_t i = 0; i < job.along.size(); ++i) {
        std::fill_n(&job.weights[8 * i], 4, std::uint16_t(256 - job.along[i].weight));
        std::fill_n(&job.weights[8 * i + 4], 4, job.along[i].weight);
    }
    // Several bands to each thread, so that the helpers go on while the caller does other work, and the caller then
    // takes only what is left.
    const int threads = int(mHelpers.size()) + 1;
    job.bands = std::min(threads == 1 ? 1 : 4 * threads, std::max(1, height / 16));
    std::unique_lock lock(mMutex);
    mBands = job.bands;
    mNextBand = 0;
    mBandsLeft = job.bands;
    mWork.notify_all();
}

void Scaler::finish() {
    std::unique_lock lock(mMutex);
    while (mNextBand < mBands) {
        const int mine = mNextBand++;
        lock.unlock();
        scaleBand(*mJob, mine);
        lock.lock();
        --mBandsLeft;
    }
    mDone.wait(lock, [&] { return mBandsLeft == 0; });
    mBands = mNextBand = 0;
}

void Scaler::scaleBand(const Job& job, int band) {
    const int width = job.part.z - job.part.x, height = job.part.w - job.part.y;
    const int start = height * band / job.bands, end = height * (band + 1) / job.bands;
    // Of samples, two rows of twice the pixels are averaged to each row as it is read.
    std::vector<Pixel> averaged(job.sampled > 1 ? job.readWidth : 0);
    const auto rowOf = [&](int row) -> const Pixel* {
        const Pixel* first = job.from.pixels + long(row - job.from.origin.y) * job.sampled * job.from.stride +
                             (job.firstColumn - job.from.origin.x) * job.sampled;
        if (job.sampled == 1) return first;
        averageRows(first, first + job.from.stride, job.readWidth, averaged.data());
        return averaged.data();
    };
    // Each row of the picture read is mixed along once, and kept while the rows scaled read it.
    std::vector<Pixel> mixed[2] = {std::vector<Pixel>(width), std::vector<Pixel>(width)};
    int held[2] = {-1, -1};
    const auto mixedRow = [&](int row, int other) -> const Pixel* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == row) return mixed[i].data();
        const int slot = held[0] == other ? 1 : 0;
        mixAlong(rowOf(row), job.readWidth, job.along.data(), job.weights.data(), width, mixed[slot].data(),
                 job.swapRedAndBlue);
        held[slot] = row;
        return mixed[slot].data();
    };
    for (int y = start; y < end; ++y) {
        const Tap tap = job.rows[y];
        const int second = std::min(tap.first + 1, job.fromSize.y - 1);
        const Pixel* upper = mixedRow(tap.first, second);
        const Pixel* lower = mixedRow(second, tap.first);
        Pixel* out = job.into.pixels + long(job.part.y + y - job.into.origin.y) * job.into.stride +
                     (job.part.x - job.into.origin.x);
        if (tap.weight == 0)
            std::memcpy(out, upper, width * sizeof(Pixel));
        else
            mixBetween(upper, lower, width, tap.weight, out);
        if (job.dims) dim(out, width, job.dimming.keep, job.add);
    }
}

} // namespace blorvy
