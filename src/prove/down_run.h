// The down-run: from n, a chain n = n_1 > n_2 > ... of probable primes, each the large factor q of
// the order m = s q of a curve with complex multiplication modulo the one before, down to a prime
// below 2^64. Only the discriminant and the order are chosen here; the curves come in the up-run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "prove/num.h"
#include "prove/workers.h"

namespace prove {

struct DownStep {
  Num n;          // the probable prime of this step
  int64_t d = 0;  // the discriminant of the curve's complex multiplication
  int classNumber = 0;
  Num t, s, q;    // m = n + 1 - t = s q, q the next step's n
  std::vector<int64_t> primeDiscs;  // the prime discriminants whose product is d
  std::vector<Num> primeRoots;      // a square root of each modulo n
};

// What the down-run reports after each step (and the caller may show): the step just found.
using DownProgress = std::function<void(const DownStep& step, size_t stepsDone)>;

// kExhausted: no discriminant of the table served some number of the chain.
enum class DownResult { kDone, kStopped, kComposite, kExhausted };

// Fills steps from n (a probable prime of 2^64 or more) on; the chain is the same for any number
// of workers. kComposite when n, or a number on the way that was taken for prime, is shown not to be.
DownResult RunDown(mpz_srcptr n, Workers& workers, const std::function<bool()>& stop,
                   const DownProgress& progress, std::vector<DownStep>& steps);

// Whether q > (n^(1/4) + 1)^2, exactly: the size the theorem asks of q.
bool LargeEnough(mpz_srcptr q, mpz_srcptr n);

}  // namespace prove
