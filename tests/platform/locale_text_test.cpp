// Dates as the desktop's locale writes them, with four-digit years; ISO 8601 in the C locale.
#include "platform/locale_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(LocaleText, DatesInTheLocalesOrderWithFourDigitYears) {
  const struct {
    const char* Format;  // the locale's D_FMT
    const char* Date;
  } cases[] = {
      {"%m/%d/%Y", "01/31/2024"},   // en_US
      {"%d.%m.%Y", "31.01.2024"},   // de_DE
      {"%d/%m/%y", "31/01/2024"},   // en_GB: two-digit years made four, a schedule spans decades
      {"%Y-%m-%d", "2024-01-31"},   // sv_SE
      {"%Y\u5E74%m\u6708%d\u65E5", "2024\u5E7401\u670831\u65E5"},  // ja_JP
      {"", "2024-01-31"},           // none: ISO 8601
  };
  for (const auto& c : cases) EXPECT_EQ(DateInFormat(c.Format, 2024, 1, 31), c.Date) << c.Format;
  EXPECT_EQ(DateInFormat("%d/%m/%y", 2099, 12, 31), "31/12/2099");
  // The C locale's own format is no desktop's choice.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(LocalDateText(2053, 12, 31), "2053-12-31");
}

}  // namespace
