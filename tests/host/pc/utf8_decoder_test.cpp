/*
 * Feeds bytes one at a time to a Utf8Decoder and compares the characters that come out with those
 * expected. The table's cases go through decode(), which starts a fresh decoder for each, while
 * the last test calls feed() itself to see what every single byte returns.
 */
#include "host/pc/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimmel {
namespace {

std::u32string decode(const std::vector<std::uint8_t>& bytes) {
  Utf8Decoder decoder;
  std::u32string characters;
  for (std::uint8_t byte : bytes) {
    // A byte that completes no character adds nothing, so dropped malformed bytes and an
    // unfinished sequence look alike here.
    if (const auto c = decoder.feed(byte)) characters.push_back(*c);
  }
  return characters;
}

struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::u32string characters;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheCharacters) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().characters);
}

// The byte that reveals a broken sequence must itself still be decoded: in CutShortBeforeEnter
// 0xC3 lacks its continuation, yet the 0x0D after it comes out as a character.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Decoding,
    ::testing::Values(DecodeCase{"Ascii", {'A', 0x0D, 0x1B, 0x00}, {U'A', U'\r', U'\x1b', U'\0'}},
                      DecodeCase{"TwoBytes", {0xC3, 0xA9}, U"\u00e9"},
                      DecodeCase{"ThreeBytes", {0xE2, 0x98, 0xBA}, U"\u263a"},
                      DecodeCase{"FourBytes", {0xF0, 0x9F, 0x98, 0x80}, U"\U0001F600"},
                      DecodeCase{"StrayByteCostsNothingAfterIt", {'A', 0xFF, 'B', 'C'}, U"ABC"},
                      DecodeCase{"LoneContinuation", {0x80, 'x'}, U"x"},
                      DecodeCase{"CutShortBeforeEnter", {'I', 0xC3, 0x0D}, U"I\r"},
                      DecodeCase{
                          "CutShortBeforeAnotherCharacter", {0xE2, 0x98, 0xC3, 0xA9}, U"\u00e9"},
                      DecodeCase{"Overlong", {0xC0, 0xAF, 'k'}, U"k"},
                      DecodeCase{"OverlongThreeBytes", {0xE0, 0x80, 0xAF, 'k'}, U"k"},
                      DecodeCase{"Surrogate", {0xED, 0xA0, 0x80, 'k'}, U"k"},
                      DecodeCase{"BeyondTheLargest", {0xF4, 0x90, 0x80, 0x80, 'k'}, U"k"},
                      DecodeCase{"ByteNoEncodingUses", {0xF8, 0x88, 'k'}, U"k"}),
    [](const auto& info) { return std::string(info.param.name); });

// The decoder holds the partial character between calls: payload bits 0x2, 0x16 and 0x11 join as
// 0x2591 on the third byte.
TEST(Utf8Decoder, CharacterSplitBetweenReadsArrivesWhole) {
  Utf8Decoder decoder;
  EXPECT_FALSE(decoder.feed(0xE2).has_value());
  EXPECT_FALSE(decoder.feed(0x96).has_value());
  EXPECT_EQ(decoder.feed(0x91), U'\u2591');
}

}  // namespace
}  // namespace brimmel
