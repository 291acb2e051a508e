// Which operations work on the text and which report their operand.
#include "calc/operation_codes.h"

namespace calc {

bool WorksOnText(int code) { return code == kReverse || code == kTimes10 || code == kDiv10 || code == kConcat; }

bool ShowsOperand(int code) {
  return (code >= kAdd && code <= kRoot) || (code >= kMod && code <= kShiftRight) ||
         (code >= kAddUi && code <= kConcat);
}

}  // namespace calc
