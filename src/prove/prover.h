// The prover: a number in, a verdict and a certificate out. Numbers below 2^64 are settled by
// Baillie-PSW (exact there); above, an N - 1 proof when N - 1 factors far enough, else the
// elliptic-curve proof (down-run, then up-run). The certificate is the same for any thread count.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "prove/certificate.h"

namespace prove {

// Numbers of more digits are refused: their proof would take days.
inline constexpr size_t kMaxProveDigits = 5000;

enum class ProveVerdict { kProven, kComposite, kNotPrime, kStopped, kFailed };

struct ProveProgress {
  std::string phase;       // "N - 1", "down-run", "up-run"
  size_t stepsDone = 0;    // down-run: steps found; up-run: curves made
  size_t stepsTotal = 0;   // up-run: the chain's length (0 while it is unknown)
  size_t digits = 0;       // the size of the number being worked on
};

struct ProveOutcome {
  ProveVerdict verdict = ProveVerdict::kFailed;
  Certificate cert;     // kProven
  std::string message;  // kComposite, kNotPrime, kFailed: why, in one line
};

// threads = 0: one per processor the program started with. asked() is the user's stop request
// (called often, from any thread); progress (may be empty) is called on the caller's thread or a
// worker, one call at a time.
ProveOutcome Prove(mpz_srcptr n, int threads, const std::function<bool()>& asked,
                   const std::function<void(const ProveProgress&)>& progress);

}  // namespace prove
