// One-number functions, percent, SWAP, storage registers and memory, keyed as a user would.
#include <gtest/gtest.h>

#include "support/key_tables.h"

namespace {

// An error leaves the operand in x, so 4 +/- SHIFT - still holds −4. Overflow is not an error:
// 1e200 squared would be 1e400 and becomes 1e300, as do e^700 and 170!, while e^−700 falls below
// the range and becomes 0. The factorials of 12 and 13 pin a small excess in the twelfth digit
// (479001600.001 for 479001600), so an exact factorial would fail these rows.
TEST(Functions, OneNumberFunctionsAndTheirErrors) {
  ExpectKeyRows({
      {"0 SHIFT /", "error: ÷0", "x=0"},
      {"8 SHIFT /", "0.13", "x=0.125"},
      {"1 SHIFT +/- 200 SHIFT +", "1.00E300", "x=1e+300"},
      {"4 +/- SHIFT -", "error: sqrt(neg)", "x=-4"},
      {"2 + 9 SHIFT - =", "5.00", nullptr},  // the pending 2 + stays
      {"2 + 9 SHIFT -", "2.00+3.00", nullptr},
      {"1 +/- SHIFT 2", "error: logarithm(neg)", "x=-1"},
      {"0 SHIFT 2", "error: logarithm(0)", "x=0"},
      {"2 SHIFT 1", "7.39", "x=7.38905609893"},
      {"700 SHIFT 1", "1.00E300", nullptr},
      {"700 +/- SHIFT 1", "0.00", "x=0"},
      {"0 SHIFT 3", "1.00", nullptr},
      {"3 SHIFT 3", "6.00", nullptr},
      {"5 SHIFT 3", "120.00", "x=120"},
      {"12 SHIFT 3", "479,001,600.00", "x=479001600.001"},
      {"13 SHIFT 3", "6,227,020,800.02", nullptr},
      {"170 SHIFT 3", "1.00E300", nullptr},
      {"2.5 SHIFT 3", "n! n<0 or n noninteger", "x=2.5"},
      {"1 +/- SHIFT 3", "n! n<0 or n noninteger", "x=-1"},
  });
}

// Halves round away from zero by their decimal value: −1.005 gives −1.01 although the nearest
// double lies slightly closer to zero than the written number. The number of places follows the
// display setting, so after SHIFT = 0 the value 2.5 becomes 3.
TEST(Functions, RoundToTheDisplay) {
  ExpectKeyRows({
      {"2 / 3 = SHIFT BS", "0.67", "x=0.67"},
      {"0.004 SHIFT BS", "0.00", "x=0"},
      {"0.005 SHIFT BS", "0.01", "x=0.01"},
      {"1.005 +/- SHIFT BS", "−1.01", "x=-1.01"},
      {"1 SHIFT +/- 12 SHIFT BS", "1.00E12", "x=1e+12"},
      {"SHIFT = 0 2.5 SHIFT BS", "3.", "x=3"},
      {"5 + 2.345 SHIFT BS", "5.00+2.35", nullptr},  // the expression is not touched
  });
}

// With an operator pending the operands change places and the operator stays, so 2 - 5 evaluates
// as 5 − 2 = 3. After INPUT a second swap undoes the first.
TEST(Functions, SwapExchangesOperandsOrInput) {
  ExpectKeyRows({
      {"2 + 5 SHIFT K", "5.00+2.00", nullptr},
      {"2 + 5 SHIFT K =", "7.00", nullptr},
      {"2 - 5 SHIFT K =", "3.00", nullptr},
      {"3 INPUT 4 SHIFT K", "3.00", "x=3"},
      {"3 INPUT 4 SHIFT K SHIFT K", "4.00", "x=4"},
      {"7 SHIFT K", "7.00", "x=7"},  // nothing to exchange with
      {"SHIFT K", "0.00", "x=0"},
  });
}

// Register arithmetic takes the register as the left operand: 10 in register 4 divided by a keyed
// 2 leaves 5. A refused division keeps the register's old content, and a zero register gives 0÷0
// instead of ÷0. Inside an expression the current operand is stored, not the total, so 2 + 3
// stores 3.
TEST(Registers, StoreRecallAndArithmetic) {
  ExpectKeyRows({
      {"5 SHIFT RCL 3 CLR RCL 3", "5.00", "x=5"},
      {"5 SHIFT RCL 000 CLR RCL 00", "5.00", nullptr},
      {"5 SHIFT RCL 3 8 RCL 3", "5.00", nullptr},  // RCL replaces the keyed 8
      {"10 SHIFT RCL 4 2 SHIFT RCL / 4 RCL 4", "5.00", nullptr},
      {"10 SHIFT RCL 4 0 SHIFT RCL / 4", "error: ÷0", nullptr},
      {"10 SHIFT RCL 4 0 SHIFT RCL / 4 CLR RCL 4", "10.00", nullptr},
      {"0 SHIFT RCL / 4", "error: 0÷0", nullptr},
      {"0.1 SHIFT RCL 1 0.2 SHIFT RCL + 1 RCL 1", "0.30", "x=0.3"},
      {"9 SHIFT RCL 1 4 SHIFT RCL - 1 RCL 1", "5.00", nullptr},
      {"9 SHIFT RCL 1 4 SHIFT RCL * 1 RCL 1", "36.00", nullptr},
      {"9 SHIFT RCL 1 4 SHIFT RCL * 1", "4.00", "x=4"},  // the display keeps the value
      {"7 + SHIFT RCL 2 RCL 2", "7.00+7.00", nullptr},
      {"2 + 3 SHIFT RCL 1 = RCL 1", "3.00", nullptr},
      {"2 SHIFT RCL 1 5 + RCL 1 =", "7.00", nullptr},
  });
}

// M+ changes only the memory; the display keeps the added 5 until RM shows 105.
TEST(Registers, MemoryKeys) {
  ExpectKeyRows({
      {"100 >M", "mem=100.00", "x=100"},
      {"100 >M 5 M+", "5.00", "x=5"},
      {"100 >M 5 M+ RM", "mem=105.00", "x=105"},
      {"2 + RM", "2.00+0.00", nullptr},
      {"100 >M CLR 2 + RM =", "102.00", nullptr},
      {"7 + M+ RM", "7.00+7.00", nullptr},  // no label behind a pending expression
      {"7 + M+ CLR RM", "mem=7.00", nullptr},
      {"0.1 >M 0.2 M+ RM", "mem=0.30", nullptr},
  });
}

// A digit that only ends the prefix is swallowed, so 5 STATS 1 stays 5. A second STATS cancels the
// prefix, and the 4 after it joins the keyed number as 54.
TEST(Registers, StatsPrefixRecallsOnlyTheSums) {
  ExpectKeyRows({
      {"STATS 4", "0.00", "x=0"},
      {"5 STATS 1", "5", nullptr},  // 0..3 only end the prefix
      {"5 STATS 000", "5", nullptr},
      {"5 STATS STATS 4", "54", nullptr},
  });
}

}  // namespace
