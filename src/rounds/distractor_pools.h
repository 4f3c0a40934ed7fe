#pragma once

#include "curriculum/dataset.h"

/// Where the puzzle's wrong answers come from in each mode. Every list has passed `GetValidDistractors`.
namespace blorvy::rounds {

using Names = std::vector<std::string>;

/// The other targets; then, while those are too few, the lesson's letters that are done, and then all of them.
Names letterDistractors(const DataSet& lesson, const Names& targets, const std::string& target, int mode);
Names soundDistractors(const DataSet& lesson, const Names& targets, const std::string& target);
Names wordPartDistractors(const DataSet& lesson, const std::string& part, bool isFirst, bool isLast);
Names rhymeDistractors(const DataSet& lesson, const std::string& part);
/// One pool for all the targets, of words that the child knows if there are enough. `source` is the mode's word list.
Names wordDistractors(const DataSet& lesson, const Names& targets, const Names& source, size_t targetNum);

/// The last resort: the lesson's wrong letters and then the alphabet, or all of the lesson's words.
Names spareLetters(const DataSet& lesson, const std::string& target, int mode);
Names spareWords(const DataSet& lesson);

} // namespace blorvy::rounds
