// The program's millisecond clock and its date masks.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace clk {

// The date stamp after "Done in ... s" on report lines.
inline constexpr const char* kDoneStampMask = " at %hh:%ii h - %mm/%dd/%yyyy";

// Milliseconds of a steady clock.
int64_t Milliseconds();

// Expands %hh (00..23), %ii, %dd, %mm, %yyyy in the mask; every other character is copied.
std::string FormatDate(std::string_view mask, const std::tm& when);
std::string FormatNow(std::string_view mask);

// "Done in " + seconds with three decimals + " s".
std::string DoneIn(int64_t elapsedMs);
// The elapsed seconds as single precision with three decimals ("2.047").
std::string Seconds3(int64_t elapsedMs);

}  // namespace clk
