// The list of statistics points in shared blocks.
#include "calculator/stat_points.h"

#include <atomic>

namespace {

// One counter for every list of the process: two contents never share a number, even in
// the copies a batch's workers run on.
std::atomic<uint64_t> nextVersion{1};

}  // namespace

void StatPointList::Touch() { version_ = nextVersion.fetch_add(1, std::memory_order_relaxed); }

void StatPointList::Append(const StatPoint& p) {
  const size_t end = first_ + size_;
  if (end == blocks_.size() * kBlock) {
    blocks_.push_back(std::make_shared<Block>());
    blocks_.back()->reserve(kBlock);
  } else if (blocks_.back().use_count() > 1) {
    // Another copy (an undo step) still reads this block: it keeps its own.
    auto own = std::make_shared<Block>(*blocks_.back());
    own->reserve(kBlock);
    blocks_.back() = std::move(own);
  }
  blocks_.back()->push_back(p);
  ++size_;
  net_ += p.Removal ? -1 : 1;
  if (size_ > kStatPointLimit) {
    const StatPoint& oldest = (*this)[0];
    net_ -= oldest.Removal ? -1 : 1;
    ++first_;
    --size_;
    ++dropped_;
    if (first_ == kBlock) {
      blocks_.erase(blocks_.begin());
      first_ = 0;
    }
  }
  Touch();
}

void StatPointList::Clear() {
  blocks_.clear();
  first_ = 0;
  size_ = 0;
  dropped_ = 0;
  net_ = 0.0;
  Touch();
}

void StatPointList::Assign(const std::vector<StatPoint>& points, uint64_t dropped) {
  Clear();
  for (const StatPoint& p : points) Append(p);
  dropped_ += dropped;
  Touch();
}
