// Base-2 Fermat test on the primality library's exponentiation engine, which can stop between any
// two squarings.
#include "engine/fermat_base2.h"

#include "engine/bigint.h"
#include "engine/primality_binding.h"

namespace engine {

core::Verdict FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop) {
  using core::Verdict;
  // 2^(x-1) is even, so for even x its residue is even and cannot be 1; below 3 nothing passes.
  if (mpz_cmp_ui(x, 3) < 0 || mpz_even_p(x)) return Verdict::kIsComposite;
  BigInt exponent, residue;
  mpz_sub_ui(exponent.get(), x, 1);
  if (!PowerOfTwo(residue.get(), exponent.get(), x, stop)) return Verdict::kTimeout;
  return mpz_cmp_ui(residue.get(), 1) == 0 ? Verdict::kCouldBePrime : Verdict::kIsComposite;
}

}  // namespace engine
