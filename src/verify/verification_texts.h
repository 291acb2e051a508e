// The verification rules and texts that need no window: which test a length takes, and the lines
// and questions the verification commands show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verify {

// Up to this many digits GMP's probable-prime test decides; above it the small-factor test and
// the bounded base-2 Fermat test do.
inline constexpr int64_t kProbablePrimeMaxDigits = 7000;
inline constexpr int kProbablePrimeRepetitions = 10;
inline constexpr int64_t kDefaultFermatLimitMs = 60000;

inline constexpr const char* kApproved = "Approved";
inline constexpr const char* kDefinitelyNotPrime = "Definitely not a prime number";
inline constexpr const char* kAttention = "Attention!";
inline constexpr const char* kProblem = "Problem!";
inline constexpr const char* kClipboardWithoutDigits = "The clipboard holds no digits.";
inline constexpr const char* kOpenFileTitle = "Locate the file with the number";
inline constexpr const char* kOpenFileFilter = "File TXT (*.txt)|*.txt";

bool TakesProbablePrimePath(int64_t digitCount);
bool KeepsLineData(int64_t digitCount);

// ASCII letters in upper case, everything else as it is.
std::string UpperCase(std::string_view text);

std::string AnalyzingLine(int64_t digitCount);    // "Analyzing a number with 5 digits:"
std::string AnalyzingFileLine(std::string_view path);
std::string TotalDigitsLine(int64_t digitCount);  // "Total digits: 10000000"
std::string FirstCheckLine(std::string_view verdict);
std::string FinalVerificationLine(std::string_view verdict);  // verdict in upper case

// The lines that close every verification report, before the separator: the number, the verdict
// and "Done in" with the time stamp.
std::vector<std::string> ClosingLines(std::string_view number, std::string_view verdict,
                                      int64_t elapsedMs, std::string_view stamp);

std::string ClipboardQuestion();
std::string FileQuestion();
// "Your number has more than 10,000, which is the limit here."
std::string PasteLimitMessage(int64_t limit);

}  // namespace verify
