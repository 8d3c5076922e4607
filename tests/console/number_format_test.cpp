#include "console/number_format.h"

#include <gtest/gtest.h>

namespace brimmel {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumber, WritesSignSevenDigitsAndTrailingSpace) {
  const FormatCase cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {10.0f, " 10 "},
      {1000.0f, " 1000 "},
      {-3.0f, "-3 "},
      {0.5f, " .5 "},
      {0.05f, " .05 "},
      {0.75f, " .75 "},
      {12.5f, " 12.5 "},
      {-12.5f, "-12.5 "},
      {0.1f, " .1 "},
      {123.456789f, " 123.4568 "},
      {9999999.0f, " 9999999 "},
      {-9999999.0f, "-9999999 "},
      // Eight places before the point: exponent form.
      {1e7f, " 1E+07 "},
      {12345670.0f, " 1.234567E+07 "},
      {250000000.0f, " 2.5E+08 "},
      {-250000000.0f, "-2.5E+08 "},
      {3.4028235e38f, " 3.402823E+38 "},
      // The last digit seven places after the point is still plain; eight is not.
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},
      {0.01234567f, " 1.234567E-02 "},
      {1.5e-10f, " 1.5E-10 "},
      {1.4e-45f, " 1.401298E-45 "},
      // Exact halves round up, never to even.
      {1234567.5f, " 1234568 "},
      {1234568.5f, " 1234569 "},
      {12345685.0f, " 1.234569E+07 "},
      // Rounding up through all seven digits carries into the exponent.
      {9.99999968e-23f, " 1E-22 "},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatNumber(c.value), c.text);
  }
}

}  // namespace
}  // namespace brimmel
