// Window steps that many commands share: the busy state, the segment view and the number display.
#pragma once

#include <string_view>

namespace steps {

// Disables the command controls (and enables STOP) while a long command runs; always disables
// Copy Line, Retrieve Selected Number and Apply, and puts the limits list back on its heading.
void SetBusyState(bool busy);

// Puts the segment view on the whole number in memory: fields 62/64 = 1 / digit count, preset
// "All", label 91 = the digit count with "," groups.
void ResetSegmentView();

// Label 113 shows the number, shortened above 99 digits.
void ShowNumber(std::string_view digits);

}  // namespace steps
