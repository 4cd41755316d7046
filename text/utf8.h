// UTF-8, read strictly and written: the one decoder every text from outside goes through
// (typed characters, pasted text, command lines, files), so that no two places disagree on
// what a byte sequence means. Nothing here knows anything else of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What NextCodePoint gives for bytes that are no UTF-8: a stray or missing continuation
// byte, a sequence cut short, an overlong form (C0 B1 for "1"), a surrogate, a code point
// past U+10FFFF.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The code point at text[at], moving `at` past it; kNotUtf8 (moving past one byte) where the
// bytes there are no UTF-8. `at` must be inside the text.
char32_t NextCodePoint(std::string_view text, size_t& at);
// The whole text's code points, or nothing when any of its bytes are no UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The code points, each byte that is no UTF-8 read as U+FFFD: for showing a foreign text.
std::u32string DecodeUtf8Lossy(std::string_view text);
bool IsUtf8(std::string_view text);
// One code point written as UTF-8 (a surrogate or a code point past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);
