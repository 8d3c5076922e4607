#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brimmel {

namespace {

constexpr int kSignificantDigits = 7;

// Enough places to write any float's binary value exactly in decimal (the
// smallest subnormal has 105 significant digits), so that rounding to 7
// digits sees the true dropped part and never a part rounded by printf.
constexpr int kExactPlaces = 120;

// The value's leading decimal digits and the power of ten of the first one:
// value = d1.d2d3... * 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// The magnitude rounded to 7 significant digits, a dropped part of 5 or more
// rounding up, with trailing zeros removed. `magnitude` is finite and not 0.
Digits roundedDigits(double magnitude) {
  char exact[kExactPlaces + 16];
  std::snprintf(exact, sizeof exact, "%.*e", kExactPlaces, magnitude);
  // exact: "d.ddd...e+XX"
  Digits result;
  result.digits.push_back(exact[0]);
  result.digits.append(exact + 2, kSignificantDigits - 1);
  const char* const dropped = exact + 2 + (kSignificantDigits - 1);
  result.exponent = std::atoi(std::strchr(exact, 'e') + 1);

  if (*dropped >= '5') {
    int place = kSignificantDigits - 1;
    while (place >= 0 && result.digits[place] == '9')
      result.digits[place--] = '0';
    if (place >= 0) {
      ++result.digits[place];
    } else {
      // 9999999.5 and the like carry into a new leading digit.
      result.digits.insert(result.digits.begin(), '1');
      result.digits.pop_back();
      ++result.exponent;
    }
  }
  while (result.digits.size() > 1 && result.digits.back() == '0')
    result.digits.pop_back();
  return result;
}

// A float's decimal exponent lies within -45 to 38, so two digits always do.
std::string exponentForm(const Digits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  text += 'E';
  text += d.exponent < 0 ? '-' : '+';
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

std::string plainForm(const Digits& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "." + std::string(-d.exponent - 1, '0') + d.digits;
  const int placesBeforePoint = d.exponent + 1;
  if (count <= placesBeforePoint) return d.digits + std::string(placesBeforePoint - count, '0');
  return d.digits.substr(0, placesBeforePoint) + "." + d.digits.substr(placesBeforePoint);
}

std::string digitsOf(double magnitude) {
  if (magnitude == 0) return "0";
  const Digits d = roundedDigits(magnitude);
  const int count = static_cast<int>(d.digits.size());
  const int placesBeforePoint = d.exponent >= 0 ? d.exponent + 1 : 0;
  const int lastPlaceAfterPoint = count - 1 - d.exponent > 0 ? count - 1 - d.exponent : 0;
  if (placesBeforePoint > kSignificantDigits || lastPlaceAfterPoint > kSignificantDigits) {
    return exponentForm(d);
  }
  return plainForm(d);
}

}  // namespace

std::string formatNumber(float value) {
  const char sign = value < 0 ? '-' : ' ';
  const double magnitude = std::fabs(static_cast<double>(value));
  // No game value is ever infinite or undefined; these merely stay readable.
  if (std::isinf(magnitude)) return std::string(1, sign) + "inf ";
  if (std::isnan(magnitude)) return " nan ";
  return sign + digitsOf(magnitude) + ' ';
}

}  // namespace brimmel
