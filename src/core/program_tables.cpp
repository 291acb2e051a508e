// The start-up tables, filled exactly as start-up lists them.
#include "core/program_tables.h"

#include "core/control_ids.h"

namespace core {

std::array<std::string, 41> TestVerdict;
std::unordered_map<std::string, int64_t> OperationMap(512);
std::unordered_map<std::string, int> DigitBoxKeys(512);

void BuildVerdicts() {
  TestVerdict.fill(std::string());
  const char* verdicts[] = {"NOT prime",      "It could be a prime", "Is prime", "Is composite",
                            "Possible prime", "Not done",            "Timeout"};
  for (int i = 0; i <= 6; ++i) TestVerdict[static_cast<size_t>(i)] = verdicts[i];
  const char* operations[] = {"through addition",
                              "through subtraction",
                              "through division",
                              "through multiplication",
                              "through power",
                              "through root",
                              "through next prime",
                              "through previous prime",
                              "through mod",
                              "through GCD",
                              "through shift left (* 2^n)",
                              "through shift right (/ 2^n)",
                              "through reverse function",
                              "through *10",
                              "through /10",
                              "through +UI",
                              "through LCM",
                              "through Concat",
                              "through GCF M"};
  for (int i = 0; i < 19; ++i) TestVerdict[static_cast<size_t>(11 + i)] = operations[i];
}

const std::string& VerdictText(Verdict verdict) { return TestVerdict[static_cast<size_t>(verdict)]; }

const std::string& OperationDescription(int64_t code) {
  // The descriptions follow the verdicts and four empty texts.
  return TestVerdict[static_cast<size_t>(code + 10)];
}

void BuildDigitBoxKeys() {
  DigitBoxKeys.clear();
  DigitBoxKeys.emplace("u1", ctl::kFinal1);
  DigitBoxKeys.emplace("u3", ctl::kFinal3);
  DigitBoxKeys.emplace("u7", ctl::kFinal7);
  DigitBoxKeys.emplace("u9", ctl::kFinal9);
  // The boxes of the first digits 1 to 9 and then 0 have consecutive numbers.
  const char* first[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f0"};
  for (int i = 0; i < 10; ++i) DigitBoxKeys.emplace(first[i], ctl::kFirst1 + i);
}

void BuildOperationMap() {
  OperationMap.clear();
  // In the order of the codes 1 to 19 (17 is LCM, 18 Concat).
  const int buttons[] = {ctl::kAdd,       ctl::kSubtract,   ctl::kDivide,  ctl::kMultiply, ctl::kPower,
                         ctl::kRoot,      ctl::kNextPrime,  ctl::kPrevPrime, ctl::kMod,    ctl::kGcd,
                         ctl::kShiftLeft, ctl::kShiftRight, ctl::kReverse, ctl::kTimes10,  ctl::kDiv10,
                         ctl::kAddUi,     ctl::kLcm,        ctl::kConcat,  ctl::kGcfM};
  for (int code = 1; code <= 19; ++code)
    OperationMap.emplace(std::to_string(buttons[code - 1]), code);
}

}  // namespace core
