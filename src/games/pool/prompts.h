#pragma once

#include <set>
#include <string>
#include <vector>

namespace blorvy {

/// What the coach says and does in the pool, from content/tables/pool_prompts.tsv, whose head explains it.
class PoolPrompts {
public:
    using Traits = std::set<std::string>;

    PoolPrompts();

    /// The cues of the first row of that table that fits; none when no row does.
    std::vector<std::string> find(std::string_view table, const std::string& mode, int step,
                                  const Traits& traits) const;

private:
    std::vector<std::vector<std::string>> mRows;
};

// A name that the phoneme table lacks stands for itself.
/// The end of the name of a sound's clips.
std::string soundNameOf(const std::string& phoneme);
/// How a sound is written.
std::string spellingOf(const std::string& phoneme);

} // namespace blorvy
