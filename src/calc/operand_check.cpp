// Operand cleaning and checking, and the number-in-memory test, done on the text alone.
#include "calc/operand_check.h"

#include <chrono>

#include "calc/operation_codes.h"

namespace calc {
namespace {

void RemoveAll(std::string& text, std::string_view what) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  text.swap(out);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The UTF-8 sequence that starts at i (one byte for ASCII or a stray byte).
std::string CharacterAt(std::string_view text, size_t i) {
  size_t end = i + 1;
  if (static_cast<unsigned char>(text[i]) >= 0xC0)
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(i, end - i));
}

}  // namespace

void CleanOperand(std::string& text) {
  RemoveAll(text, " ");
  RemoveAll(text, "\r\n");
  RemoveAll(text, "\r");
  RemoveAll(text, "\t");
}

OperandVerdict CheckOperand(std::string& text, const std::function<void()>& drain, int drainEveryMs) {
  using Clock = std::chrono::steady_clock;
  OperandVerdict verdict;
  CleanOperand(text);
  if (static_cast<int64_t>(text.size()) > kMaxOperandLength) {
    verdict.tooLong = true;
    return verdict;
  }
  const auto budget = std::chrono::milliseconds(drainEveryMs);
  auto lastDrain = Clock::now();
  for (size_t i = 0; i < text.size(); ++i) {
    // The clock is read every 64 characters: cheap enough, and far finer than the budget.
    if (i % 64 == 0 && Clock::now() - lastDrain >= budget) {
      drain();
      lastDrain = Clock::now();
    }
    if (!IsDigit(text[i])) {
      verdict.badCharacter = CharacterAt(text, i);
      return verdict;
    }
  }
  return verdict;
}

std::string NumberTextProblem(std::string_view text) {
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == start) return "it has no digits";
  for (size_t i = start; i < text.size(); ++i)
    if (!IsDigit(text[i]))
      return "the character '" + CharacterAt(text, i) + "' at position " + std::to_string(i + 1) +
             " is not a digit";
  return "";
}

int64_t CanonicalLength(std::string_view text) {
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  size_t first = start;
  while (first < text.size() && text[first] == '0') ++first;
  if (first == text.size()) return 1;  // zero, also "-0"
  return static_cast<int64_t>(text.size() - first + start);
}

}  // namespace calc
