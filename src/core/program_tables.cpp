// The start-up tables, filled exactly as start-up lists them.
#include "core/program_tables.h"

#include "core/control_ids.h"

namespace core {

std::array<std::string, 41> TestVerdict;
std::unordered_map<std::string, int64_t> OperationMap(512);
std::unordered_map<std::string, int> DigitBoxKeys(512);

namespace {

// The descriptions follow the verdicts and four empty texts.
std::string& DescriptionPlace(int64_t code) { return TestVerdict[static_cast<size_t>(code + 10)]; }

}  // namespace

// Empties the whole table first, so a second call leaves no old description behind. Codes must
// stay within 1 to 19, as the place is not checked: 1 goes to entry 11, 19 to entry 29.
void BuildVerdicts(std::span<const OperationEntry> operations) {
  TestVerdict.fill(std::string());
  const char* verdicts[] = {"NOT prime",      "It could be a prime", "Is prime", "Is composite",
                            "Possible prime", "Not done",            "Timeout"};
  // VerdictText indexes by the enum's value, so the array's order must match core::Verdict:
  // kTimeout is 6 and entry 6 is "Timeout".
  for (int i = 0; i <= 6; ++i) TestVerdict[static_cast<size_t>(i)] = verdicts[i];
  for (const OperationEntry& operation : operations) DescriptionPlace(operation.code) = operation.description;
}

const std::string& VerdictText(Verdict verdict) { return TestVerdict[static_cast<size_t>(verdict)]; }

const std::string& OperationDescription(int64_t code) { return DescriptionPlace(code); }

void BuildDigitBoxKeys() {
  DigitBoxKeys.clear();
  DigitBoxKeys.emplace("u1", ctl::kFinal1);
  DigitBoxKeys.emplace("u3", ctl::kFinal3);
  DigitBoxKeys.emplace("u7", ctl::kFinal7);
  DigitBoxKeys.emplace("u9", ctl::kFinal9);
  // The boxes of the first digits 1 to 9 and then 0 have consecutive numbers.
  const char* first[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f0"};
  // Relies on that order: "f1" gets kFirst1 and "f0", at i = 9, gets kFirst1 + 9.
  for (int i = 0; i < 10; ++i) DigitBoxKeys.emplace(first[i], ctl::kFirst1 + i);
}

// When two operations share a button, emplace keeps the first, so the order given decides which
// code wins.
void BuildOperationMap(std::span<const OperationEntry> operations) {
  OperationMap.clear();
  for (const OperationEntry& operation : operations)
    OperationMap.emplace(std::to_string(operation.button), operation.code);
}

}  // namespace core
