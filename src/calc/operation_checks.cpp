// The check made before an operation computes: the operation's own questions, then the upper bound
// on its result's length.
#include "calc/operation_checks.h"

#include <string>

#include "calc/operand_check.h"
#include "calc/operations.h"
#include "core/program_constants.h"

namespace calc {

std::string TooManyDigitsMessage() {
  return "Currently, the system does not work with more than " + std::to_string(core::kMaxResultDigits) +
         " digits!";
}

CheckResult CheckOperation(const CheckInput& in) {
  CheckResult r;
  const Lengths lengths{static_cast<int64_t>(in.number.size()), CanonicalLength(in.number),
                        static_cast<int64_t>(in.operandText.size())};
  r.n = mpz_get_ui(in.operand->get());
  const Operation* operation = FindOperation(in.code);
  if (!operation) return r;
  if (operation->check) operation->check(in, lengths, r);
  if (r.level == kNoQuestion && operation->bound && operation->bound(lengths) > core::kMaxResultDigits)
    r.level = kInformNeverCompute, r.text = TooManyDigitsMessage();
  return r;
}

}  // namespace calc
