#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brimmel {

// The Unicode character that shows a code page 437 code. Every result is a
// printable character of display width 1: the codes that a terminal would
// take as controls (1-31, 127) map to their PC glyphs, and 0 to a space.
char32_t unicodeOfCp437(std::uint8_t code);

// The code page 437 code of a typed character, if the code page has one.
// Control characters come back as themselves: a keyboard sends them as codes.
std::optional<std::uint8_t> cp437OfUnicode(char32_t character);

// Appends the UTF-8 form of a character.
void appendUtf8(std::string& out, char32_t character);

}  // namespace brimmel
