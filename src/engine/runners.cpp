// The runners: each library computation that may take long, run through RunWorkerTask.
#include "engine/runners.h"

#include "engine/fermat_base2.h"
#include "engine/primality_binding.h"
#include "engine/small_primes.h"
#include "engine/worker_task.h"

namespace engine {

using StopFlag = const std::atomic<bool>&;

core::Verdict RunProbablePrimeTest(BigInt& x, int repetitions) {
  int result = 0;
  RunWorkerTask([&](StopFlag) { result = ProbablePrime(x.get(), repetitions); });
  // GMP's 0, 1 and 2.
  if (result == 2) return core::Verdict::kIsPrime;
  return result == 1 ? core::Verdict::kCouldBePrime : core::Verdict::kNotPrime;
}

int RunSmallFactorTest(BigInt& x) {
  const BigInt& product = SmallPrimeProduct();  // built here, before the worker reads it
  int result = 0;
  RunWorkerTask([&](StopFlag) {
    BigInt t;
    mpz_gcd(t.get(), x.get(), product.get());
    if (mpz_cmp_ui(t.get(), 1) > 0) result = mpz_cmp(t.get(), x.get()) == 0 ? 0 : 1;
  });
  return result;
}

core::Verdict RunFermatTest(BigInt& x, int64_t limitMs) {
  core::Verdict result = core::Verdict::kTimeout;
  const bool inTime = RunWorkerTask([&](StopFlag stop) { result = FermatBase2(x.get(), stop); }, limitMs);
  return inTime ? result : core::Verdict::kTimeout;
}

void RunNextPrime(BigInt& x) {
  RunWorkerTask([&](StopFlag) { mpz_nextprime(x.get(), x.get()); });
}

void RunPrevPrime(BigInt& x) {
  RunWorkerTask([&](StopFlag) { PrevPrime(x.get()); });
}

// Numbers this short convert in microseconds, far less than a thread start: they convert in place.
constexpr size_t kInlineConversionDigits = 10'000;

DigitString RunToDigits(const BigInt& x) {
  if (mpz_sizeinbase(x.get(), 10) <= kInlineConversionDigits) return BigIntToDigits(x);
  DigitString digits;
  RunWorkerTask([&](StopFlag) { digits = BigIntToDigits(x); });
  return digits;
}

void RunFromDigits(BigInt& x, std::string_view digits) {
  if (digits.size() <= kInlineConversionDigits) {
    BigIntFromDigits(x, digits);
    return;
  }
  RunWorkerTask([&](StopFlag) { BigIntFromDigits(x, digits); });
}

}  // namespace engine
