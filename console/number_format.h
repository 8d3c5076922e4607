#pragma once

#include <string>

namespace brimmel {

// A number as the screen prints it: a sign character (space or "-"), at most
// 7 significant digits with trailing zeros dropped, in plain or exponent form,
// and one trailing space: 10 -> " 10 ", 0.5 -> " .5 ", 2.5e8 -> " 2.5E+08 ".
std::string formatNumber(float value);

}  // namespace brimmel
