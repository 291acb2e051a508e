// Class polynomials. For D made of k prime discriminants d_1 ... d_k, H_D splits over the genus
// field Q(sqrt d_1, ..., sqrt d_k) into 2^(k-1) factors of degree h(D) / 2^(k-1), one per genus; the
// factor of the principal genus, written on the basis sqrt(d_S) of the field's real part, becomes a
// polynomial modulo n once each sqrt(d_i) is given a square root modulo n (any choice of signs
// gives one of the factors). Its roots are j-invariants of curves with complex multiplication by D,
// and finding one costs a 2^(k-1)-th of finding one of H_D.
#pragma once

#include <cstdint>
#include <vector>

#include "prove/num.h"

namespace prove {

struct GenusPolynomial {
  int degree = 0;
  std::vector<uint32_t> subsets;   // the subsets S of D's prime discriminants with d_S > 0 (bit i: d_i)
  std::vector<int64_t> products;   // d_S for each
  std::vector<std::vector<Num>> e;  // e[j][s] = 2^(k-1) d_S c_S for coefficient j = sum c_S sqrt(d_S)
};

// The principal genus's factor for D = the product of primeDiscs (computed once per D and kept;
// safe to call from any thread). Empty (degree 0) when the evaluation did not reach exact integers.
const GenusPolynomial& GenusClassPolynomial(int64_t d, const std::vector<int64_t>& primeDiscs);

// Its coefficients modulo n (constant first), roots[i] a square root of primeDiscs[i] modulo n.
std::vector<Num> GenusPolynomialModulo(const GenusPolynomial& g, const std::vector<int64_t>& primeDiscs,
                                       mpz_srcptr n, const std::vector<Num>& roots);

// H_D itself, by Arb (constant term first), for the check of the above in the tests.
std::vector<Num> HilbertClassPolynomial(int64_t d);

}  // namespace prove
