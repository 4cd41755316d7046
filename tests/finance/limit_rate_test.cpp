// Rates near -100 % a period, rate searches whose only root lies there, and IRR/YR of flows
// of any size, against references evaluated with 50 significant digits outside this code:
// limit_rate_references.py beside this file prints the tables below from the keyed
// decimals (run it again to regenerate). Every result must be the reference rounded to
// twelve significant digits, as the display shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/key_tables.h"

namespace {

struct LimitReference {
  const char* Keys;
  double Expected;
};

// clang-format off
const LimitReference kConversions[] = {
    {"999 SHIFT PMT 99.9999999999 +/- SHIFT PV SHIFT I/YR", -2.72524010741909461137e+3},  // NOM% from EFF% -99.9999999999, P/YR 999
    {"999 SHIFT PMT 99.99 +/- SHIFT PV SHIFT I/YR", -9.16801290952082346738e+2},  // NOM% from EFF% -99.99, P/YR 999
    {"12 SHIFT PMT 99.9999 +/- SHIFT PV SHIFT I/YR", -8.20526680779794480160e+2},  // NOM% from EFF% -99.9999, P/YR 12
    {"12 SHIFT PMT 99.5 +/- SHIFT PV SHIFT I/YR", -4.28335099898913516885e+2},  // NOM% from EFF% -99.5, P/YR 12
    {"1 SHIFT PMT 99.9999999999 +/- SHIFT PV SHIFT I/YR", -9.99999999999000000000e+1},  // NOM% from EFF% -99.9999999999, P/YR 1
    {"365 SHIFT PMT 90 +/- SHIFT PV SHIFT I/YR", -2.29533746731235064317e+2},  // NOM% from EFF% -90, P/YR 365
    {"12 SHIFT PMT 50.5 +/- SHIFT PV SHIFT I/YR", -6.82990530272869161233e+1},  // NOM% from EFF% -50.5, P/YR 12
    {"12 SHIFT PMT 49.5 +/- SHIFT PV SHIFT I/YR", -6.64112491209416179213e+1},  // NOM% from EFF% -49.5, P/YR 12
    {"12 SHIFT PMT 12 SHIFT PV SHIFT I/YR", 1.13865515214995689516e+1},  // NOM% from EFF% 12, P/YR 12
    {"12 SHIFT PMT 1199.9999999 +/- SHIFT I/YR SHIFT PV", -1.00000000000000000000e+2},  // EFF% from NOM% -1199.9999999, P/YR 12
    {"12 SHIFT PMT 1199.99 +/- SHIFT I/YR SHIFT PV", -1.00000000000000000000e+2},  // EFF% from NOM% -1199.99, P/YR 12
    {"999 SHIFT PMT 99899.9999 +/- SHIFT I/YR SHIFT PV", -1.00000000000000000000e+2},  // EFF% from NOM% -99899.9999, P/YR 999
    {"12 SHIFT PMT 600.5 +/- SHIFT I/YR SHIFT PV", -9.99758289622495870162e+1},  // EFF% from NOM% -600.5, P/YR 12
    {"12 SHIFT PMT 599.5 +/- SHIFT I/YR SHIFT PV", -9.99753406747830277827e+1},  // EFF% from NOM% -599.5, P/YR 12
    {"1 SHIFT PMT 99.9999999999 +/- SHIFT I/YR SHIFT PV", -9.99999999999000000000e+1},  // EFF% from NOM% -99.9999999999, P/YR 1
    {"12 SHIFT PMT 12 SHIFT I/YR SHIFT PV", 1.26825030131969720661e+1},  // EFF% from NOM% 12, P/YR 12
};
const LimitReference kClosedForms[] = {
    {"1 SHIFT PMT 99.9999999999 +/- I/YR 1 N 1 PV 0 PMT FV", -1.00000000000000000000e-12},  // FV of 1 over one period at -99.9999999999 %
    {"1 SHIFT PMT 99.9999999999 +/- I/YR 2 N 1 PV 1 PMT FV", -1.00000000000100000000e+0},  // FV of 1 and 1 a period, two periods at -99.9999999999 %
    {"1 SHIFT PMT 99.9999999999 +/- I/YR 2 N 1 FV 0 PMT PV", -1.00000000000000000000e+24},  // PV of 1 after two periods at -99.9999999999 %
    {"1 SHIFT PMT 99.9999999999 +/- I/YR 3 N 1 PV 0 FV PMT", -9.99999999999000000000e-37},  // PMT repaying 1 in three periods at -99.9999999999 %
    {"1 SHIFT PMT 99.99999 +/- I/YR 1 N 1 PV 0 PMT FV", -1.00000000000000000000e-7},  // FV of 1 over one period at -99.99999 %
    {"1 SHIFT PMT 99.99999 +/- I/YR 2 N 1 PV 1 PMT FV", -1.00000010000001000000e+0},  // FV of 1 and 1 a period, two periods at -99.99999 %
    {"1 SHIFT PMT 99.99999 +/- I/YR 2 N 1 FV 0 PMT PV", -1.00000000000000000000e+14},  // PV of 1 after two periods at -99.99999 %
    {"1 SHIFT PMT 99.99999 +/- I/YR 3 N 1 PV 0 FV PMT", -9.99999900000000000001e-22},  // PMT repaying 1 in three periods at -99.99999 %
    {"1 SHIFT PMT 99.99999 +/- I/YR 1 +/- PV 0 PMT 1 SHIFT +/- 14 FV N", -2.00000000000000000000e+0},  // N for a growth of 1.00000000000E+14 at -99.99999 %
    {"1 SHIFT PMT 99.9 +/- I/YR 1 N 1 PV 0 PMT FV", -1.00000000000000000000e-3},  // FV of 1 over one period at -99.9 %
    {"1 SHIFT PMT 99.9 +/- I/YR 2 N 1 PV 1 PMT FV", -1.00100100000000000000e+0},  // FV of 1 and 1 a period, two periods at -99.9 %
    {"1 SHIFT PMT 99.9 +/- I/YR 2 N 1 FV 0 PMT PV", -1.00000000000000000000e+6},  // PV of 1 after two periods at -99.9 %
    {"1 SHIFT PMT 99.9 +/- I/YR 3 N 1 PV 0 FV PMT", -9.99000000999000000999e-10},  // PMT repaying 1 in three periods at -99.9 %
    {"1 SHIFT PMT 99.9 +/- I/YR 1 +/- PV 0 PMT 1000000 FV N", -2.00000000000000000000e+0},  // N for a growth of 1000000.00000 at -99.9 %
    {"1 SHIFT PMT 90 +/- I/YR 1 N 1 PV 0 PMT FV", -1.00000000000000000000e-1},  // FV of 1 over one period at -90 %
    {"1 SHIFT PMT 90 +/- I/YR 2 N 1 PV 1 PMT FV", -1.11000000000000000000e+0},  // FV of 1 and 1 a period, two periods at -90 %
    {"1 SHIFT PMT 90 +/- I/YR 2 N 1 FV 0 PMT PV", -1.00000000000000000000e+2},  // PV of 1 after two periods at -90 %
    {"1 SHIFT PMT 90 +/- I/YR 3 N 1 PV 0 FV PMT", -9.00900900900900900901e-4},  // PMT repaying 1 in three periods at -90 %
    {"1 SHIFT PMT 90 +/- I/YR 1 +/- PV 0 PMT 100 FV N", -2.00000000000000000000e+0},  // N for a growth of 100.000000000 at -90 %
};
const LimitReference kSearches[] = {
    {"1 SHIFT PMT 100 +/- CFJ 1 CFJ SHIFT CST", -9.90000000000000000000e+1},  // IRR/YR of -100, 1
    {"1 SHIFT PMT 1000 +/- CFJ 1 CFJ SHIFT CST", -9.99000000000000000000e+1},  // IRR/YR of -1000, 1
    {"1 SHIFT PMT 1000000 +/- CFJ 1 CFJ SHIFT CST", -9.99999000000000000000e+1},  // IRR/YR of -1000000, 1
    {"1 SHIFT PMT 1000000000 +/- CFJ 1 CFJ SHIFT CST", -9.99999999000000000000e+1},  // IRR/YR of -1000000000, 1
    {"1 SHIFT PMT 1 SHIFT +/- 12 +/- CFJ 1 CFJ SHIFT CST", -9.99999999999000000000e+1},  // IRR/YR of -1E12, 1
    {"1 SHIFT PMT 10000 +/- CFJ 1 CFJ 2 SHIFT CFJ SHIFT CST", -9.89949875000781240235e+1},  // IRR/YR of -10000, 1x2
    {"1 SHIFT PMT 100 +/- CFJ 0 CFJ 1 CFJ SHIFT CST", -9.00000000000000000000e+1},  // IRR/YR of -100, 0, 1
    {"1 SHIFT PMT 2 +/- CFJ 1 CFJ SHIFT CST", -5.00000000000000000000e+1},  // IRR/YR of -2, 1
    {"1 SHIFT PMT 1000 +/- CFJ 300 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of -1000, 300x4
    {"1 SHIFT PMT 2 N 10000 +/- PV 0 PMT 1 FV I/YR", -9.90000000000000000000e+1},  // I/YR of PV -10000, FV 1, N 2
    {"1 SHIFT PMT 1 N 1000 +/- PV 0 PMT 1 FV I/YR", -9.99000000000000000000e+1},  // I/YR of PV -1000, FV 1, N 1
    {"1 SHIFT PMT 3 N 1000000 +/- PV 0 PMT 1 FV I/YR", -9.90000000000000000000e+1},  // I/YR of PV -1000000, FV 1, N 3
    {"1 SHIFT PMT 2 N 4 +/- PV 0 PMT 1 FV I/YR", -5.00000000000000000000e+1},  // I/YR of PV -4, FV 1, N 2
    {"1 SHIFT PMT 1 N 1 SHIFT +/- 12 +/- PV 0 PMT 1 FV I/YR", -9.99999999999000000000e+1},  // I/YR of PV -1E12, FV 1, N 1
};
const LimitReference kSizes[] = {
    {"1 SHIFT PMT 1 SHIFT +/- - 297 +/- CFJ 3 SHIFT +/- - 298 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-300
    {"1 SHIFT PMT 1 SHIFT +/- - 247 +/- CFJ 3 SHIFT +/- - 248 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-250
    {"1 SHIFT PMT 1 SHIFT +/- - 197 +/- CFJ 3 SHIFT +/- - 198 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-200
    {"1 SHIFT PMT 1 SHIFT +/- - 147 +/- CFJ 3 SHIFT +/- - 148 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-150
    {"1 SHIFT PMT 1 SHIFT +/- - 97 +/- CFJ 3 SHIFT +/- - 98 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-100
    {"1 SHIFT PMT 1 +/- CFJ 0.3 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E-3
    {"1 SHIFT PMT 1000 +/- CFJ 300 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E0
    {"1 SHIFT PMT 1 SHIFT +/- 12 +/- CFJ 300000000000 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E9
    {"1 SHIFT PMT 1 SHIFT +/- 20 +/- CFJ 3 SHIFT +/- 19 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E17
    {"1 SHIFT PMT 1 SHIFT +/- 103 +/- CFJ 3 SHIFT +/- 102 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E100
    {"1 SHIFT PMT 1 SHIFT +/- 203 +/- CFJ 3 SHIFT +/- 202 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E200
    {"1 SHIFT PMT 1 SHIFT +/- 299 +/- CFJ 3 SHIFT +/- 298 CFJ 4 SHIFT CFJ SHIFT CST", 7.71384729520835511360e+0},  // IRR/YR of flows of size 1E296
    {"1 SHIFT PMT 1 SHIFT +/- - 200 +/- CFJ 1.1 SHIFT +/- - 200 CFJ SHIFT CST", 1.00000000000000000000e+1},  // IRR/YR of -1, 1.1 times 1E-200
    {"1 SHIFT PMT 1 SHIFT +/- - 160 +/- CFJ 1.1 SHIFT +/- - 160 CFJ SHIFT CST", 1.00000000000000000000e+1},  // IRR/YR of -1, 1.1 times 1E-160
};
// clang-format on

template <size_t N>
void ExpectTable(const LimitReference (&table)[N]) {
  for (const LimitReference& c : table) ::ExpectTwelveDigits(c.Keys, c.Expected);
}

TEST(LimitRates, NominalAndEffectiveNearMinus100) { ExpectTable(kConversions); }

TEST(LimitRates, ClosedFormsNearMinus100) { ExpectTable(kClosedForms); }

// Where the only rate lies a hundredth of a percent or less above -100 %, the starts step
// over it; the whole range is looked at before "many or no solutions". A trillionth of a
// percent above it, the function changes by more than the tolerance from one double to the
// next, and the rate is where it changes sign.
TEST(LimitRates, SearchesFindTheOnlyRateNearMinus100) { ExpectTable(kSearches); }

// The root tolerance holds for flows of any size as for everyday amounts, and amounts
// whose products underflow still change sign.
TEST(LimitRates, IrrOfFlowsOfAnySize) { ExpectTable(kSizes); }

// Several sign changes, or a rate beyond 2000 % a period: the whole range has no single
// rate to offer, and the message stays.
TEST(LimitRates, NoSingleRateInRange) {
  for (const char* keys : {"1 SHIFT PMT 1 CFJ 100 +/- CFJ SHIFT CST", "1 SHIFT PMT 1 N 1 PV 0 PMT 100 +/- FV I/YR"}) {
    EXPECT_EQ(RunKeys(keys).Line, "many or no solutions") << keys;
  }
}

}  // namespace
