// The statistics points as they were entered: every Σ+ and every Σ−, in order, the newest
// kStatPointLimit of them. The six sums stay what the results come from; this list is what
// the user reviews, corrects and exports.
//
// The list is part of CalcValues, so an undo step puts it back with the sums it belongs to.
// A step is a copy of CalcValues, so the list is held in fixed blocks shared between copies:
// a copy costs a pointer per block, and an append copies at most the one block it writes
// into when another copy still holds it (copy on write).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct StatPoint {
  double X = 0.0;
  double Y = 0.0;        // 0 for a one-variable point
  bool Removal = false;  // Σ−: the point was taken out of the sums
  bool Pair = false;     // x came from INPUT: a two-variable point
  bool operator==(const StatPoint&) const = default;
};

// The newest points kept; older ones are dropped (the sums still hold them).
constexpr size_t kStatPointLimit = 100000;

class StatPointList {
 public:
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const StatPoint& operator[](size_t i) const {
    const size_t at = first_ + i;
    return (*blocks_[at / kBlock])[at % kBlock];
  }
  // Appends, dropping the oldest entry past kStatPointLimit.
  void Append(const StatPoint& p);
  void Clear();
  // Replaces the list with these entries and the count dropped before them (a file read
  // back); entries past the limit drop the oldest.
  void Assign(const std::vector<StatPoint>& points, uint64_t dropped);
  // Entries dropped from the front since the list was last cleared.
  uint64_t Dropped() const { return dropped_; }
  // Names this very content: every change takes a new number, and a copy keeps it, so
  // whoever saved the list at one number knows the list is unchanged while it still reads
  // that number (an undo back to it included).
  uint64_t Version() const { return version_; }
  // Σ+ entries less Σ− entries: what the points listed add to n.
  double NetCount() const { return net_; }

  static constexpr size_t kBlock = 1024;

 private:
  using Block = std::vector<StatPoint>;
  std::vector<std::shared_ptr<Block>> blocks_;
  size_t first_ = 0;  // where the oldest entry kept sits in the first block
  size_t size_ = 0;
  uint64_t dropped_ = 0;
  uint64_t version_ = 0;
  double net_ = 0.0;
  void Touch();
};
