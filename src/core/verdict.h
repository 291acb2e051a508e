// The tests' verdicts, named by their texts' places in TestVerdict.
#pragma once

namespace core {

enum class Verdict : int {
  kNotPrime = 0,
  kCouldBePrime = 1,
  kIsPrime = 2,
  kIsComposite = 3,
  kPossiblePrime = 4,
  kNotDone = 5,
  kTimeout = 6,
};

}  // namespace core
