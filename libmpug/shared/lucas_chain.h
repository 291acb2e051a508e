// The strong Lucas half of Baillie-PSW in each arithmetic form of the exponentiation engine
// (GMP's, the IFMA Montgomery form, the transform), chosen by the modulus' size as 2^e mod m is.
#pragma once

#include <gmp.h>

#include <atomic>

#include "power_engine.h"

namespace mpug {

// From this size (about 3,600 digits) a second thread may take each step's product of the
// transform's chain: 0.72-0.85 of one thread's time at 5,000 and 7,000 digits on the loaded test
// machine, no gain at 2,000-3,000 digits, where a step is too short for the hand-over.
inline constexpr size_t kLucasHelperMinBits = 12000;

// For odd n > 3 with n + 1 = d 2^s (d odd), P = 1 and a Q = q prime to n whose D = 1 - 4 q has
// Jacobi symbol (D / n) = -1: true when U_d = 0 or V_(d 2^r) = 0 mod n for some 0 <= r < s.
// False as well when stop (may be null) was raised: it is looked at before every step of the
// chain. Of run, the method (kAuto: PowerMethodForBits), kernels, safe_round_error, stats and
// threads count: threads other than 1 let a second thread take the product of each step of the
// transform's chain while this one squares, from kLucasHelperMinBits up and when the start-up
// processor set has two or more (for a caller whose other threads wait for this test); the steps
// after the chain are squarings alone.
bool StrongLucasChain(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s,
                      const std::atomic<bool>* stop, const PowerRun& run = {});

// V_m and V_m+1 of the Lucas sequence with parameters (p, 1) modulo odd n (V_0 = 2, V_1 = p,
// V_k+1 = p V_k - V_k-1), by the transform's chain that StrongLucasChain runs, each in [0, n).
// False when stop was raised or the transform cannot take n (n below 2^64).
bool LucasPairOnTransform(mpz_ptr vm, mpz_ptr vm1, mpz_srcptr p, mpz_srcptr m, mpz_srcptr n,
                          const std::atomic<bool>* stop, const PowerRun& run = {});

}  // namespace mpug
