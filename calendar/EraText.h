#pragma once

#include <string>

namespace tavrene {

// A non-negative number in plain digits: "25".
std::u16string DecimalText(int value);

// The Japanese era year of a Western year: "平成25年"; a year of two eras names the new one first.
std::u16string MakeEraText(int year);

} // namespace tavrene
