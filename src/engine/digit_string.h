// DigitString: a number as decimal text, most significant digit first.
#pragma once

#include <string>

// The digits are ASCII, which the program's 8-bit code page writes byte for byte, so one byte per
// digit is kept in memory (a number of 78,000,000 digits takes 78 MB).
using DigitString = std::string;
