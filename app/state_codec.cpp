// The state file's image: the four stored records encoded field by field, little-endian,
// and the clean-up of values a damaged file brings in.
#include "app/state_codec.h"

#include <cmath>
#include <cstring>

#include "calculator/display_settings.h"

namespace {

// Each record starts at its own fixed offset, so the fields of one record cannot push the next out
// of place. The fields before Reserved68 take 10 × 4 + 2 × 8 + 3 × 4 = 68 bytes, and the four
// reserved bytes up to 72 complete the first record.
constexpr size_t kModeOffset = 0;
constexpr size_t kRegisterOffset = 72;
constexpr size_t kBusinessOffset = 208;
constexpr size_t kFinanceOffset = 240;

// Walks the file image in layout order; the same walk encodes and decodes, so the two can
// never disagree about an offset.
template <bool Encoding>
class Codec {
 public:
  using Bytes = std::conditional_t<Encoding, StateBytes, const StateBytes>;
  // Holds a reference to the caller's array, so the array must outlive the codec. `offset` is
  // where the record begins, and each field call moves the position on by the field's size.
  Codec(Bytes& bytes, size_t offset) : bytes_(bytes), at_(offset) {}

  void Int(int32_t& v) { Word(reinterpret_cast<uint32_t&>(v)); }
  void Colour(uint32_t& v) { Word(v); }
  // The value goes through its 64-bit pattern, lowest byte first, so the file does not depend on
  // the machine's byte order and a double returns bit for bit. 1.0 has the pattern
  // 3FF0000000000000 and is stored as six zero bytes, then F0, then 3F.
  void Double(double& v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if constexpr (Encoding) {
      for (int i = 0; i < 8; ++i) bytes_[at_ + i] = static_cast<uint8_t>(bits >> (8 * i));
    } else {
      bits = 0;
      for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
      std::memcpy(&v, &bits, 8);
    }
    at_ += 8;
  }
  // Copies bytes in the order they stand. Reserved bytes go through here, so what a file held in
  // them comes back out at the next save.
  void Raw(uint8_t* v, size_t n) {
    if constexpr (Encoding) {
      std::memcpy(&bytes_[at_], v, n);
    } else {
      std::memcpy(v, &bytes_[at_], n);
    }
    at_ += n;
  }
  size_t At() const { return at_; }

 private:
  void Word(uint32_t& v) {
    if constexpr (Encoding) {
      for (int i = 0; i < 4; ++i) bytes_[at_ + i] = static_cast<uint8_t>(v >> (8 * i));
    } else {
      v = 0;
      for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
    }
    at_ += 4;
  }

  Bytes& bytes_;
  size_t at_;
};

// The order of the calls is the file layout. Moving, adding or dropping one shifts each later
// field of the record and makes existing files read wrongly.
template <bool Encoding>
void WalkMode(Codec<Encoding>& c, ModeBlock& m) {
  c.Int(m.PrefixState);
  c.Int(m.RadixComma);
  c.Int(m.EntryStatus);
  c.Int(m.Reserved12);
  c.Int(m.EndMode);
  c.Int(m.DisplayDigits);
  c.Int(m.SkinVariant);
  c.Int(m.SkinBrightness);
  c.Int(m.Reserved32);
  c.Int(m.TwoVariableData);
  c.Double(m.PaymentsPerYear);
  c.Double(m.Reserved48);
  c.Colour(m.DisplayTextColour);
  c.Colour(m.AnnunciatorColour);
  c.Colour(m.CursorColour);
  c.Raw(m.Reserved68, sizeof m.Reserved68);
}

template <bool Encoding>
void WalkRegisters(Codec<Encoding>& c, RegisterBlock& r) {
  for (double& v : r.StorageRegisters) c.Double(v);
}

template <bool Encoding>
void WalkBusiness(Codec<Encoding>& c, BusinessBlock& b) {
  c.Double(b.Cost);
  c.Double(b.Price);
  c.Double(b.MarginMarkup);
  c.Int(b.MarginMarkupKind);
  c.Raw(b.Reserved28, sizeof b.Reserved28);
}

template <bool Encoding>
void WalkFinance(Codec<Encoding>& c, FinanceBlock& f) {
  // Eleven doubles fill bytes 0 to 87 of the record, so AmortStep lands at 88 and Reserved92 at
  // 92. The order of this list is therefore part of the format.
  for (double* v : {&f.N, &f.IYr, &f.PV, &f.PMT, &f.FV, &f.EffPct, &f.AmortCount,
                    &f.AmortInterest, &f.AmortPrincipal, &f.AmortBalance, &f.AmortFirst}) {
    c.Double(*v);
  }
  c.Int(f.AmortStep);
  c.Raw(f.Reserved92, sizeof f.Reserved92);
  for (double& v : f.FlowAmounts) c.Double(v);
  for (double& v : f.FlowCounts) c.Double(v);
  c.Int(f.FlowIndex);
  c.Raw(f.Reserved436, sizeof f.Reserved436);
}

template <bool Encoding, typename Bytes, typename State>
void Walk(Bytes& bytes, State& s) {
  // The walk takes non-const records; encoding only reads them.
  CalcState& st = const_cast<CalcState&>(s);
  // A fresh codec per record sets the position from the table of offsets rather than from where
  // the previous walk stopped.
  Codec<Encoding> mode(bytes, kModeOffset);
  WalkMode(mode, st.Mode);
  Codec<Encoding> registers(bytes, kRegisterOffset);
  WalkRegisters(registers, st.Registers);
  Codec<Encoding> business(bytes, kBusinessOffset);
  WalkBusiness(business, st.Business);
  Codec<Encoding> finance(bytes, kFinanceOffset);
  WalkFinance(finance, st.Finance);
}

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A stored double is usable when it is finite and inside the calculator's range.
void SafeDouble(double& v, double fallback) {
  if (!std::isfinite(v) || std::fabs(v) > 1e300) v = fallback;
}

// NaN and infinity fail the first test. With limits 1 and 999, 12.0 passes, while 12.5, 0 and 1000
// do not.
bool IsWholeInRange(double v, double low, double high) {
  return std::isfinite(v) && v == std::trunc(v) && v >= low && v <= high;
}

}  // namespace

StateBytes EncodeState(const CalcState& s) {
  // Starts from zeros, so equal records give equal images, which can then be compared byte by
  // byte.
  StateBytes bytes{};
  Walk<true>(bytes, s);
  return bytes;
}

// Takes the bytes as they are, with no range checks; MakeStoredStateSafe has to follow before the
// values are used, as TakeStateBytes does.
void DecodeState(CalcState& s, const StateBytes& bytes) { Walk<false>(bytes, s); }

// Each field is judged alone and only a bad one is replaced, so one damaged value does not cost
// the user the rest. Reserved fields are left as read.
void MakeStoredStateSafe(CalcState& s) {
  ModeBlock& m = s.Mode;
  if (!InRange(m.PrefixState, 0, kPrefixStateCount - 1)) m.PrefixState = PrefixNone;
  if (!InRange(m.RadixComma, 0, 1)) m.RadixComma = 0;
  if (!InRange(m.EntryStatus, 0, 4)) m.EntryStatus = EntryFinal;
  if (!InRange(m.EndMode, 0, 1)) m.EndMode = 1;
  if (!InRange(m.DisplayDigits, 0, 9)) m.DisplayDigits = 2;
  if (!InRange(m.SkinVariant, 0, 1)) m.SkinVariant = 0;
  // Brightness moves in steps of ten: -20 stays, while -25 lies in range but leaves a remainder
  // and becomes 0.
  if (!InRange(m.SkinBrightness, -30, 30) || m.SkinBrightness % 10 != 0) m.SkinBrightness = 0;
  if (!InRange(m.TwoVariableData, 0, 1)) m.TwoVariableData = 0;
  if (!IsWholeInRange(m.PaymentsPerYear, 1, 999)) m.PaymentsPerYear = 12.0;
  if (m.DisplayTextColour > 0xFFFFFF) m.DisplayTextColour = kDefaultTextColour;
  if (m.AnnunciatorColour > 0xFFFFFF) m.AnnunciatorColour = kDefaultAnnunciatorColour;
  if (m.CursorColour > 0xFFFFFF) m.CursorColour = kDefaultCursorColour;

  for (double& v : s.Registers.StorageRegisters) SafeDouble(v, 0.0);

  BusinessBlock& b = s.Business;
  SafeDouble(b.Cost, 0.0);
  SafeDouble(b.Price, 0.0);
  SafeDouble(b.MarginMarkup, 0.0);
  if (!InRange(b.MarginMarkupKind, 0, 2)) b.MarginMarkupKind = 2;

  FinanceBlock& f = s.Finance;
  for (double* v : {&f.N, &f.IYr, &f.PV, &f.PMT, &f.FV, &f.EffPct, &f.AmortInterest,
                    &f.AmortPrincipal, &f.AmortBalance}) {
    SafeDouble(*v, 0.0);
  }
  if (!IsWholeInRange(f.AmortCount, 1, 999)) f.AmortCount = 1.0;
  if (!IsWholeInRange(f.AmortFirst, 0, 1e9)) f.AmortFirst = 0.0;
  if (!InRange(f.AmortStep, 0, 3)) f.AmortStep = AmortNextPrincipal;
  for (int i = 0; i < kFlowCount; ++i) {
    SafeDouble(f.FlowAmounts[i], 0.0);
    // Counts become period offsets; only whole counts 1..99 keep those in range.
    if (!IsWholeInRange(f.FlowCounts[i], 1, 99)) f.FlowCounts[i] = 1.0;
  }
  // -1 is a legal index here as well as the fallback, so code that looks up a flow must allow for
  // it.
  if (!InRange(f.FlowIndex, -1, kFlowCount - 1)) f.FlowIndex = -1;
}
