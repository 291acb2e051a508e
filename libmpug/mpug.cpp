// The library's C entry points, declared in mpug.h (exports.map keeps every other name hidden).
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/arithmetic_paths.h"

#include "bpsw.h"
#include "mpug.h"
#include "prev_prime.h"
#include "engine/power_engine.h"
#include "engine/processor_set.h"
#include "sieve_primes.h"
#include "search_workers.h"

extern "C" {

void _GMP_init(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    (void)mpug::SievePrimesBelow(mpug::kInitialSieveBound);
    mpug::CheckFastPathsAgainstGmp();
  });
}

size_t mpug_describe_arithmetic(char* out, size_t size) {
  const std::string text = mpug::DescribeArithmetic();
  if (out && size) {
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return text.size();
}

void _GMP_prev_prime(mpz_ptr x) { mpug::PrevPrime(x); }

int _GMP_BPSW(mpz_srcptr n) { return mpug::IsBpswProbablePrime(n) ? 1 : 0; }

int _GMP_is_prob_prime(mpz_srcptr n) {
  if (!mpug::IsBpswProbablePrime(n)) return 0;
  // No composite below 2^64 passes Baillie-PSW.
  return mpz_sizeinbase(n, 2) <= 64 ? 2 : 1;
}

int mpug_probable_prime(mpz_srcptr n, int reps) {
  if (mpz_sizeinbase(n, 2) <= 64 || reps > 24) return mpz_probab_prime_p(n, reps);
  mpz_t a;
  mpz_init(a);
  mpz_abs(a, n);  // GMP judges |n|
  const int verdict = mpug::IsBpswProbablePrime(a) ? 1 : 0;
  mpz_clear(a);
  return verdict;
}

void mpug_set_threads(int n) { mpug::SetThreadBudget(n); }

void mpug_request_stop(int stop) { mpug::RequestStop(stop != 0); }

int mpug_power_of_two(mpz_ptr r, mpz_srcptr e, mpz_srcptr m, const mpug_stop_flag* stop) {
  // One number at a time: from mpug::kTeamMinBits up every start-up processor shares each squaring.
  mpug::PowerRun run;
  run.threads = 0;
  return mpug::PowerOfTwoMod(r, e, m, stop, run) ? 1 : 0;
}

void mpug_use_startup_processors(void) { mpug::UseStartupProcessors(); }

}  // extern "C"
