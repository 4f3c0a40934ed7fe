#pragma once

#include <functional>
#include <utility>

namespace blorvy {

template <class Signature>
class Hook;

/// A call from low code into a higher layer, connected in `app`. Unconnected, as in a test of the low code alone, it
/// does nothing and gives a neutral value.
template <class Result, class... Args>
class Hook<Result(Args...)> {
public:
    void connect(std::function<Result(Args...)> target) { mTarget = std::move(target); }
    void disconnect() { mTarget = nullptr; }
    explicit operator bool() const { return static_cast<bool>(mTarget); }

    Result operator()(Args... args) const { return mTarget ? mTarget(std::forward<Args>(args)...) : Result(); }

private:
    std::function<Result(Args...)> mTarget;
};

} // namespace blorvy
