// Conversions between the display's UTF-16 texts and the narrow texts of printf and terminals.
#include "calculator/text.h"

#include <cstdarg>
#include <cstdio>

// Takes each byte as one UTF-16 unit without decoding, so only ASCII comes out right. The loop
// variable is unsigned so that a byte such as 0xE9 gives U+00E9 and is not sign-extended to
// 0xFFE9.
std::u16string Widen(std::string_view ascii) {
  std::u16string out;
  out.reserve(ascii.size());
  for (unsigned char c : ascii) out.push_back(static_cast<char16_t>(c));
  return out;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  char escape[16];  // room for any unsigned in hex: the optimiser cannot always see the code is small
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t code = NextCodePoint(text, i);
    if (code == kNotUtf8) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[start]));
      out += escape;
      continue;
    }
    if (code < 0x20 || code == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(code));
      out += escape;
    } else if (code >= 0x80 && code <= 0x9F) {
      // The longer form keeps U+009B, validly encoded in two bytes, apart from a stray byte 0x9B,
      // which prints as \x9B.
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
      out += escape;
    } else if (code == U'\\') {
      // Doubled so that a typed "\x1B" cannot be mistaken for an escaped control character.
      out += "\\\\";
    } else {
      out.append(text, start, i - start);
    }
  }
  return out;
}

std::string QuotedForMessage(std::string_view text) { return "'" + PrintableText(text) + "'"; }

std::u16string Printf16(const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  // vsnprintf returns the length the whole text needed, not what it wrote: for 200, only the 127
  // characters before the terminator are taken.
  return Widen(std::string_view(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1));
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra ++i skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no UTF-8 form.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string ToUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c >= 0x10000) {
      c -= 0x10000;
      // Ten bits go into each half: U+1F600 leaves 0xF600, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) { return ToUtf16(DecodeUtf8Lossy(text)); }
