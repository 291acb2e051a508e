// What a primality certificate holds, in the shape of PARI/GP's primality certificates, so that
// the text written for it is what PARI/GP's primecertisvalid reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "prove/num.h"

namespace prove {

// Which proof a certificate carries.
enum class ProofKind {
  kSmall,          // n < 2^64: n itself; Baillie-PSW is exact there
  kNMinusOne,      // Pocklington with the Brillhart-Lehmer-Selfridge criterion on a factored N - 1
  kEllipticCurve,  // Atkin-Morain: a chain of curves down to a prime below 2^64
};

// One link of the elliptic-curve chain: on E: y^2 = x^3 + a x + b (mod n), b = y^2 - x^3 - a x,
// the point P = (x, y) has m P = O and s P != O for m = n + 1 - t, and q = m / s is the next n.
struct EcppStep {
  Num n, t, s, a, x, y;
};

// An N - 1 certificate: primes p of n - 1 whose product (with multiplicity) exceeds n^(1/3).
// A factor below 2^64 stands alone; a larger one carries its witness a and its own certificate.
struct NMinusOneCert;
struct NMinusOneFactor {
  Num p;
  Num a;                                // 0 for a factor below 2^64 (the checker finds one)
  std::shared_ptr<NMinusOneCert> proof;  // null below 2^64
};
struct NMinusOneCert {
  Num n;
  std::vector<NMinusOneFactor> factors;
};

struct Certificate {
  ProofKind kind = ProofKind::kSmall;
  Num n;                        // the number proved prime
  std::vector<EcppStep> steps;  // kEllipticCurve
  NMinusOneCert nMinusOne;      // kNMinusOne
};

// "elliptic-curve proof (Atkin-Morain)" and the like, for messages and the certificate's header.
std::string ProofKindText(ProofKind kind);

}  // namespace prove
