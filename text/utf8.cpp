// Strict UTF-8 reading and writing.
#include "text/utf8.h"

// One decoding step serves the three readers below, which differ only in how they treat its
// kNotUtf8: give up, substitute or answer false. Each step moves `at` by at least one byte, so
// their loops end on any input. AppendUtf8 is the way back.
char32_t NextCodePoint(std::string_view text, size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return length == 1 ? lead : kNotUtf8;
  }
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4. E2 88 92
  // starts as 2, then becomes 0x88 and 0x2212.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is given up, so the byte that broke the sequence is read afresh: C3 41
      // yields kNotUtf8, then "A".
      ++at;
      return kNotUtf8;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Each length has a least code point: anything below it could have been written shorter,
  // and the overlong forms are how a "1" hides as C0 B1.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    ++at;
    return kNotUtf8;
  }
  at += length;
  return code;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    if (c == kNotUtf8) return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::u32string DecodeUtf8Lossy(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    // A surrogate's bytes ED A0 80 become three U+FFFD, since both continuation bytes are then
    // strays.
    out.push_back(c == kNotUtf8 ? 0xFFFD : c);
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (NextCodePoint(text, at) == kNotUtf8) return false;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so kNotUtf8 itself comes out as EF BF BD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
