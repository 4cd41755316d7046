// Conversions between the display's UTF-16 texts and the narrow texts of printf and terminals.
#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

std::u16string Widen(std::string_view ascii);          // ASCII (printf output) to UTF-16
std::string ToUtf8(std::u16string_view text);          // for terminals and files
std::u16string FromUtf8(std::string_view text);        // bytes that are no UTF-8 become U+FFFD
std::u16string ToUtf16(std::u32string_view text);
// A text from outside (an argument, a token, a path) as a message quotes it: in single
// quotes, control characters written as \xNN, so one message stays one line.
std::string QuotedForMessage(std::string_view text);
std::u16string Printf16(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr char16_t kMinus = u'\u2212';   // minus sign of displayed numbers
constexpr char16_t kTimes = u'\u00D7';
constexpr char16_t kDivide = u'\u00F7';
