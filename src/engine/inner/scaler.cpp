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

/// The taps of every place along an axis of `to` pixels scaled from `from`, and whether those within its edges are
/// of a picture scaled to exactly twice its pixels: each pixel read, from the second, is mixed with the one before it
/// at a quarter and with the one after it at a quarter, as the two places around it read it.
/// Along the rows, `weights` holds for each tap those of its first pixel four times and of its second four times, as 16
/// bits each.
struct Axis {
    int from = 0, to = 0;
    std::vector<Tap> taps;
    std::vector<std::uint16_t> weights;
    bool doubled = false;

    void reckon(int fromPixels, int toPixels, bool weighs) {
        if (from == fromPixels && to == toPixels && weights.empty() != weighs) return;
        from = fromPixels;
        to = toPixels;
        taps.resize(size_t(std::max(0, to)));
        for (int at = 0; at < to; ++at) taps[at] = tapOf(at, from, to);
        doubled = to == 2 * from && to >= 4;
        for (int at = 1; doubled && at < to - 1; ++at)
            doubled = taps[at].first == (at - 1) / 2 && taps[at].weight == (at % 2 ? 64 : 192);
        weights.resize(weighs ? 8 * taps.size() : 0);
        for (size_t i = 0; i < weights.size() / 8; ++i) {
            std::fill_n(&weights[8 * i], 4, std::uint16_t(256 - taps[i].weight));
            std::fill_n(&weights[8 * i + 4], 4, taps[i].weight);
        }
    }
};

/// (a * (256 - w) + b * w + 128) / 256, which stays within 16 bits.
std::uint8_t mix(int a, int b, int weight) {
    return std::uint8_t((a * (256 - weight) + b * weight + 128) >> 8);
}

/// Of a row of the picture read whose first pixel is the column `base`, the pixels that the taps read, mixed along it,
/// from the `start`th of `count` taps. `weights` holds those of each tap as an axis does.
void mixAlong(const Pixel* row, int width, int base, const Tap* taps, const std::uint16_t* weights, int start,
              int count, Pixel* into, bool swap) {
    int at = start;
#if defined(__SSE2__)
    if (width >= 2) {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        for (; at + 2 <= count; at += 2) {
            const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (taps[at].first - base)));
            const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (taps[at + 1].first - base)));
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
        const Pixel& a = row[tap.first - base];
        const Pixel& b = row[std::min(tap.first + 1 - base, width - 1)];
        const Pixel mixed{mix(a.r, b.r, tap.weight), mix(a.g, b.g, tap.weight), mix(a.b, b.b, tap.weight),
                          mix(a.a, b.a, tap.weight)};
        into[at] = swap ? Pixel{mixed.b, mixed.g, mixed.r, mixed.a} : mixed;
    }
}

/// Of a row scaled to twice its pixels, `pairs` pairs of them from `source`: the first of each pair mixes the pixel
/// before with a quarter and the pixel with three, the second the pixel with three and the one after with a quarter.
/// That is what the taps of such places mix, (a * 64 + b * 192 + 128) / 256 being (a + 3 * b + 2) / 4.
void mixDoubled(const Pixel* source, int pairs, Pixel* into, bool swap) {
    int at = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    for (; at + 4 <= pairs; at += 4) {
        const auto load = [&](int pixel) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * (at + pixel)));
        };
        const __m128i before = load(-1), pixel = load(0), after = load(1);
        const auto pairsOf = [&](__m128i a, __m128i b, __m128i c) {
            const __m128i thrice = _mm_add_epi16(_mm_add_epi16(b, b), b);
            __m128i first = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, thrice), two), 2);
            __m128i second = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(c, thrice), two), 2);
            if (swap) {
                first = _mm_shufflehi_epi16(_mm_shufflelo_epi16(first, 0xc6), 0xc6);
                second = _mm_shufflehi_epi16(_mm_shufflelo_epi16(second, 0xc6), 0xc6);
            }
            return _mm_packus_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
        };
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(into + 2 * at),
            pairsOf(_mm_unpacklo_epi8(before, zero), _mm_unpacklo_epi8(pixel, zero), _mm_unpacklo_epi8(after, zero)));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(into + 2 * at + 4),
            pairsOf(_mm_unpackhi_epi8(before, zero), _mm_unpackhi_epi8(pixel, zero), _mm_unpackhi_epi8(after, zero)));
    }
#endif
    for (; at < pairs; ++at) {
        const std::uint8_t *a = bytes + 4 * (at - 1), *b = a + 4, *c = b + 4;
        std::uint8_t first[4], second[4];
        for (int channel = 0; channel < 4; ++channel) {
            first[channel] = std::uint8_t((a[channel] + 3 * b[channel] + 2) >> 2);
            second[channel] = std::uint8_t((3 * b[channel] + c[channel] + 2) >> 2);
        }
        into[2 * at] =
            swap ? Pixel{first[2], first[1], first[0], first[3]} : Pixel{first[0], first[1], first[2], first[3]};
        into[2 * at + 1] = swap ? Pixel{second[2], second[1], second[0], second[3]}
                                : Pixel{second[0], second[1], second[2], second[3]};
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
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), two = _mm_set1_epi16(2);
    if (weight == 64 || weight == 192) {
        // As the rows of a picture scaled to twice its pixels: a quarter of one and three of the other, as above.
        const bool lowerMore = weight == 192;
        for (; at + 16 <= bytes; at += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            const auto mixed = [&](__m128i p, __m128i q) {
                const __m128i more = lowerMore ? q : p, less = lowerMore ? p : q;
                const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(more, more), more), less);
                return _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
            };
            const __m128i lo = mixed(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
            const __m128i hi = mixed(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(lo, hi));
        }
    }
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
    /// Reckoned for the sizes once, and again only when they change.
    Axis along, down;
    /// Of the part's places along its rows, those that mix their pixels as of a picture scaled to twice its pixels,
    /// in pairs, from the first column of the part.
    int firstDoubled = 0, endDoubled = 0;
    int firstColumn = 0, readWidth = 0, bands = 1, sampled = 1;
};

void Scaler::scale(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
                   bool swapRedAndBlue, Dimming dimming, int sampled) {
    start(from, fromSize, to, part, into, swapRedAndBlue, dimming, sampled);
    finish();
}

void Scaler::start(const Pixels& from, glm::ivec2 fromSize, glm::ivec2 to, glm::ivec4 part, const Pixels& into,
                   bool swapRedAndBlue, Dimming dimming, int sampled) {
    part = {std::max(part.x, 0), std::max(part.y, 0), std::min(part.z, to.x), std::min(part.w, to.y)};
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
    job.along.reckon(fromSize.x, to.x, true);
    job.down.reckon(fromSize.y, to.y, false);
    // Columns as read, from the first that any row reads.
    job.firstColumn = job.along.taps[part.x].first;
    job.readWidth = std::min(fromSize.x, job.along.taps[part.z - 1].first + 2) - job.firstColumn;
    // Pairs from an even place, within the edges, where the first place of a picture's row and its last read its
    // first and last pixels alone.
    const int first = std::max(2, part.x + part.x % 2), end = std::min(part.z, to.x - 1);
    const int pairs = job.along.doubled ? std::max(0, (end - first) / 2) : 0;
    job.firstDoubled = first - part.x;
    job.endDoubled = job.firstDoubled + 2 * pairs;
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
    // Of each thread, kept from band to band, and written before they are read.
    thread_local std::vector<Pixel> averaged, mixed[2];
    // Of samples, two rows of twice the pixels are averaged to each row as it is read.
    if (job.sampled > 1 && averaged.size() < size_t(job.readWidth)) averaged.resize(size_t(job.readWidth));
    const auto rowOf = [&](int row) -> const Pixel* {
        const Pixel* first = job.from.pixels + long(row - job.from.origin.y) * job.sampled * job.from.stride +
                             (job.firstColumn - job.from.origin.x) * job.sampled;
        if (job.sampled == 1) return first;
        averageRows(first, first + job.from.stride, job.readWidth, averaged.data());
        return averaged.data();
    };
    // Each row of the picture read is mixed along once, and kept while the rows scaled read it.
    for (std::vector<Pixel>& row : mixed)
        if (row.size() < size_t(width)) row.resize(size_t(width));
    int held[2] = {-1, -1};
    const Tap* taps = job.along.taps.data() + job.part.x;
    const std::uint16_t* weights = job.along.weights.data() + 8 * job.part.x;
    const auto mixedRow = [&](int row, int other) -> const Pixel* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == row) return mixed[i].data();
        const int slot = held[0] == other ? 1 : 0;
        const Pixel* read = rowOf(row);
        Pixel* into = mixed[slot].data();
        if (job.endDoubled > job.firstDoubled) {
            mixAlong(read, job.readWidth, job.firstColumn, taps, weights, 0, job.firstDoubled, into,
                     job.swapRedAndBlue);
            // The pixel that the first of the pairs mixes with three quarters.
            mixDoubled(read + (taps[job.firstDoubled].first + 1 - job.firstColumn),
                       (job.endDoubled - job.firstDoubled) / 2, into + job.firstDoubled, job.swapRedAndBlue);
            mixAlong(read, job.readWidth, job.firstColumn, taps, weights, job.endDoubled, width, into,
                     job.swapRedAndBlue);
        } else {
            mixAlong(read, job.readWidth, job.firstColumn, taps, weights, 0, width, into, job.swapRedAndBlue);
        }
        held[slot] = row;
        return into;
    };
    for (int y = start; y < end; ++y) {
        const Tap tap = job.down.taps[job.part.y + y];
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
