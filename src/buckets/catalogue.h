#pragma once

#include "buckets/bucket_data.h"

namespace blorvy::buckets {

/// Every bucket of `content/tables/buckets.tsv`, in its order.
std::vector<BucketData> readCatalogue();

/// A word's entry in `BucketGameDataset::distractors`, from its four wrong words.
std::string distractorEntry(const std::vector<std::string>& wrong);
/// The wrong words of such an entry.
std::vector<std::string> distractorsIn(const std::string& entry);

/// The registry's bucket, to be changed; null when there is none.
BucketData* registered(int id);

} // namespace blorvy::buckets
