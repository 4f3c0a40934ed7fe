/*
 * Describes animation as functions of time that return poses, which are offsets from rest kept by
 * node name. A clip is a list of such functions: key frames, held poses and whole other clips are
 * each wrapped in one and appended by motion. Sampling a clip calls its layers for one moment and
 * adds up the results, so a blend is simply poses scaled by weights and added. The timing
 * functions supply those weights.
 */
#include "bake/models/builder/clip.h"

#include <algorithm>
#include <stdexcept>

namespace blorvy::models {

Pose& Pose::operator+=(const Pose& other) {
    for (const auto& [node, more] : other.offsets) {
        Offset& offset = offsets[node];
        offset = {offset.move + more.move, offset.turn + more.turn, offset.grow + more.grow};
    }
    return *this;
}

Pose Pose::operator*(float weight) const {
    Pose scaled = *this;
    for (auto& [node, offset] : scaled.offsets)
        offset = {offset.move * weight, offset.turn * weight, offset.grow * weight};
    return scaled;
}

Pose Pose::prefixed(const std::string& prefix) const {
    Pose renamed;
    for (const auto& [node, offset] : offsets) renamed.offsets[prefix + node] = offset;
    return renamed;
}

Pose shift(const std::string& node, Vec3 offset) {
    return {{{node, {.move = offset}}}};
}

Pose turn(const std::string& node, Vec3 degrees) {
    return {{{node, {.turn = degrees}}}};
}

Pose scale(const std::string& node, Vec3 factors) {
    // Less 1, so that rest is 0 and weights work: factor 1.5 is kept as 0.5, and half of that
    // scales by 1.25.
    return {{{node, {.grow = factors - 1.f}}}};
}

Pose scale(const std::string& node, float factor) {
    return scale(node, Vec3(factor));
}

float ease(Ease kind, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float left = 1 - t, smooth = t * t * (3 - 2 * t);
    switch (kind) {
    case Ease::Smooth: return smooth;
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return 1 - left * left;
    // The second term vanishes at both ends and carries the curve past 1 in between: about 1.08 at
    // t = 0.8.
    case Ease::Back: return smooth + 9 * t * t * t * left * left;
    case Ease::Spring: return 1 - left * left * left * std::cos(t * t * 5 * kPi);
    case Ease::Bounce: return 1 - left * left * std::abs(std::cos(t * t * 3.5f * kPi));
    case Ease::Step: return 0;
    }
    return t;
}

float wave(float time, float period, float lag) {
    return std::sin(2 * kPi * (time / period - lag));
}

float ramp(float time, float from, float to, Ease kind) {
    // Testing the end first makes an empty range a plain jump, with no division by zero.
    return time >= to ? 1 : time <= from ? 0 : ease(kind, (time - from) / (to - from));
}

float during(float time, float from, float to, float edge) {
    return std::min(ramp(time, from, from + edge), 1 - ramp(time, to - edge, to));
}

float hop(float time, float from, float to) {
    const float t = ramp(time, from, to, Ease::Linear);
    return 4 * t * (1 - t);
}

Clip& Clip::keys(std::vector<Key> keys) {
    // Equal times pass, and the later key wins from that moment on, which makes a jump.
    if (keys.empty() || !std::is_sorted(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; }))
        throw std::runtime_error("the keys of clip \"" + name + "\" are missing or out of order");
    return motion([keys = std::move(keys)](float time) {
        const auto next = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return float(k.time) > time; });
        if (next == keys.begin()) return next->pose;
        const Key& last = *(next - 1);
        if (next == keys.end()) return last.pose;
        const float t = ramp(time, float(last.time), float(next->time), next->ease);
        // A node named in just one of the two poses blends to or from rest.
        return last.pose * (1 - t) + next->pose * t;
    });
}

Clip& Clip::motion(Layer layer) {
    layers.push_back(std::move(layer));
    return *this;
}

Clip& Clip::hold(Pose pose) {
    return motion([pose = std::move(pose)](float) { return pose; });
}

Clip& Clip::play(const Clip& other, float from, float to, const std::string& prefix) {
    // Blends straddle both moments, so that one clip hands over to the next; at this clip's own ends there is none.
    const float start = from <= 0 ? -1 : from - 0.1f, end = to >= length ? to + 1 : to + 0.1f;
    // Captures a copy of the other clip, so layers added to it later are not played.
    return motion([=](float time) {
        // Two clips that meet at second 2 both weigh 0.5 there; the later one waits on its first
        // moment until then.
        const float weight = during(time, start, end), local = std::max(time - from, 0.f);
        if (weight <= 0) return Pose{};
        Pose pose = other.at(other.wrap == Wrap::Loop ? std::fmod(local, other.length) : std::min(local, other.length));
        // A finished flip must not unwind as it is blended out.
        for (auto& [node, offset] : pose.offsets)
            for (int axis = 0; axis < 3; ++axis) offset.turn[axis] = std::remainder(offset.turn[axis], 360.f);
        return pose.prefixed(prefix) * weight;
    });
}

Pose Clip::at(float seconds) const {
    Pose sum;
    // Scales add rather than multiply: two layers of 1.5 on one node make 2, not 2.25.
    for (const Layer& layer : layers) sum += layer(seconds);
    return sum;
}

} // namespace blorvy::models
