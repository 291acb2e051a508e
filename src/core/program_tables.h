// The program-wide tables built at start-up: the verdict and operation texts, the operation
// buttons' codes and the digit boxes' keys.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "core/verdict.h"

namespace core {

// Verdict texts 0..6 and operation descriptions 11..29; the rest stay empty. Read them through
// VerdictText and OperationDescription.
extern std::array<std::string, 41> TestVerdict;
// Operation button number as decimal text -> calculator operation code.
extern std::unordered_map<std::string, int64_t> OperationMap;
// "u1".."u9" final digits and "f1".."f0" first digits -> digit check box number.
extern std::unordered_map<std::string, int> DigitBoxKeys;

// What start-up's tables take from each calculator operation (the calculator's rows).
struct OperationEntry {
  int64_t code;             // 1..19
  int button;               // the control that runs it
  const char* description;  // "through addition", ...
};

// The verdict texts, and the descriptions of the given operations at code + 10.
void BuildVerdicts(std::span<const OperationEntry> operations);
// The text of a verdict.
const std::string& VerdictText(Verdict verdict);
// The description of calculator operation `code` (1..19): "through addition", ...
const std::string& OperationDescription(int64_t code);

void BuildDigitBoxKeys();
// The given operations' buttons, in the order given.
void BuildOperationMap(std::span<const OperationEntry> operations);

}  // namespace core
