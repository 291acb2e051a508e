// The About text: who made the program, how it may be passed on, what it does and does not do.
#include "help/about_text.h"

#include "core/program_constants.h"
#include "engine/number_text.h"

namespace help {

// Works in integers throughout, so no floating-point formatting or locale affects the text. Units
// are decimal: a gigabyte here is 10^9 bytes, not 2^30.
std::string MemoryLine(uint64_t availableBytes) {
  // Whole megabytes, then gigabytes rounded to hundredths.
  const uint64_t megabytes = availableBytes / 1'000'000;
  // Adding 5 before dividing by 10 rounds half up, and a carry reaches the whole part:
  // 15,996,000,000 bytes give 15996 megabytes, then 1600 hundredths, shown as 16.00.
  const uint64_t hundredths = (megabytes + 5) / 10;
  std::string cents = std::to_string(hundredths % 100);
  // Without the leading zero, 1605 hundredths would read 16.5 instead of 16.05.
  if (cents.size() < 2) cents.insert(0, 1, '0');
  // The cast cannot overflow, since even the largest byte count leaves a quotient below 2^35.
  return "Free memory " + engine::GroupThousands(static_cast<int64_t>(hundredths / 100)) + "." + cents + " GB";
}

std::string AboutText() {
  using core::kCR;
  using core::kCRCR;
  std::string t;
  t += "Quorinell was written by the Quorinell developers in December 2026, in C++20 with Qt 6 and GMP.";
  t += kCRCR;
  t += "It is free: you may pass it on to anyone without asking its developers.";
  t += kCRCR;
  t += "It is recommended for use on computers with at least 16 GB of memory, in a 64-bit Windows environment.";
  t += kCRCR;
  t += "It does NOT guarantee the generation of prime numbers; it only attempts to find them within a range of "
       "digits by assembling blocks within a controlled segment and forcing 'chaos' in the distribution during "
       "this generation, moving away from random generation.";
  t += kCRCR;
  t += "If your antivirus software reports something when saving this program on your computer, you need to add "
       "it To your antivirus's exclusion list. This program does not contain viruses, Trojans, or malicious "
       "routines.";
  // A single CR starts a new line within the same paragraph.
  t += kCR;
  t += "Complain To your antivirus developer If this occurs; they love finding viruses where there are none to "
       "justify the high prices they charge.";
  t += kCRCR;
  t += "Don't waste money paying for antivirus software; use the free resources available within the Windows "
       "environment itself. They're excellent!";
  t += kCRCR;
  t += "Good luck To all.";
  t += kCR;
  t += "The Quorinell developers";
  t += kCR;
  // One operand must be a std::string, because two C strings cannot be joined with +.
  t += std::string("New versions: ") + kWebAddress;
  t += kCRCR;
  return t;
}

}  // namespace help
