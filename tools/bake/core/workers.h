#pragma once

#include <functional>
#include <map>
#include <string>

namespace blorvy::bake {

/// Calls `work` for 0..count-1 in forked processes, and returns the message of each call that threw or crashed.
/// Processes rather than threads, because the speech synthesisers keep global state and exit on bad input.
std::map<size_t, std::string> runInWorkers(size_t count, int workers, const std::function<void(size_t)>& work,
                                           const std::function<void(size_t done)>& progress = {});

} // namespace blorvy::bake
