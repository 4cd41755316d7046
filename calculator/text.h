// Conversions between the display's UTF-16 texts and the narrow texts of printf and terminals.
#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

std::u16string Widen(std::string_view ascii);          // ASCII (printf output) to UTF-16
std::string ToUtf8(std::u16string_view text);          // for terminals and files
std::u16string FromUtf8(std::string_view text);        // bytes that are no UTF-8 become U+FFFD
std::u16string ToUtf16(std::u32string_view text);
// A text from outside (an argument, a token, a path) as a message may show it on a terminal:
// control characters (C0, DEL and C1) and bytes that are not UTF-8 become escapes (\x1B,
// \u009B, \xFF) and a backslash is doubled, so one message stays one line and nothing in it
// can steer the terminal; the rest is kept.
std::string PrintableText(std::string_view text);
// The same in single quotes, as messages name a text.
std::string QuotedForMessage(std::string_view text);
std::u16string Printf16(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr char16_t kMinus = u'\u2212';   // minus sign of displayed numbers
constexpr char16_t kTimes = u'\u00D7';
constexpr char16_t kDivide = u'\u00F7';
