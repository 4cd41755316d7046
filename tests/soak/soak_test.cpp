// A million random keys through the key session's path (the window's and kalvex-keys'),
// checking after every one that the display, the value and the pending expression stay
// inside their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>

#include "keypad/key_table.h"
#include "keypad/key_session.h"

namespace {

long KeyCount() {
  const char* text = std::getenv("KALVEX_SOAK_KEYS");
  return text ? std::atol(text) : 1000000;
}


TEST(Soak, MillionRandomKeysKeepTheLimits) {
  std::mt19937 random(20261216);
  auto driver = std::make_unique<KeySession>();
  const long keys = KeyCount();
  long restarts = 0;
  std::deque<std::string> recent;  // the last keys, to show how a failure was reached
  auto history = [&recent] {
    std::string text;
    for (const std::string& k : recent) text += k + " ";
    return text;
  };
  for (long i = 0; i < keys; ++i) {
    KeyToken token;
    const unsigned pick = random() % 100;
    if (pick < 2) {
      token = {KeyToken::NoWaitTap, static_cast<int>(random() % kKeyCount), "nowait"};
    } else if (pick < 3) {
      token = {KeyToken::Tick, -1, "tick"};
    } else {
      token = {KeyToken::Tap, static_cast<int>(random() % kKeyCount), "key"};
    }
    recent.push_back((token.What == KeyToken::NoWaitTap ? "nowait:" : "") +
                     (token.Key >= 0 ? std::to_string(token.Key) : token.Text));
    if (recent.size() > 60) recent.pop_front();
    if (!driver->Run(token)) {
      // OFF closed the calculator: start a fresh one, as the user would.
      driver = std::make_unique<KeySession>();
      ++restarts;
      continue;
    }
    CalcState& s = driver->State();
    const size_t limit = s.Mode.EntryStatus == EntryKeying ? 20 : 29;
    ASSERT_LE(s.MessageText.size(), limit) << "after key " << i << ": " << history();
    ASSERT_TRUE(std::isfinite(s.XValue)) << "after key " << i << ": " << history();
    ASSERT_LE(std::fabs(s.XValue), 1e300) << "after key " << i << ": " << history();
    ASSERT_LT(s.ExpressionText.size(), 300u) << "after key " << i << ": " << history();
  }
  RecordProperty("restarts", static_cast<int>(restarts));
}

}  // namespace
