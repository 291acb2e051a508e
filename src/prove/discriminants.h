// The discriminants the down-run tries: fundamental discriminants D < 0 built from small prime
// discriminants (-4, 8, -8, and p* = (-1)^((p-1)/2) p for odd primes p), in the order they are
// tried. Only the few prime discriminants need a square root modulo N, and D serves N only when
// each of its prime discriminants is a square modulo N.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "prove/workers.h"

namespace prove {

struct Discriminant {
  int64_t d = 0;                   // D < 0
  double classEstimate = 0;        // h(D) from a truncated Euler product: the class polynomial's degree, near enough to rank by
  int primeCount = 0;              // how many prime discriminants make D
  std::array<uint64_t, 2> mask{};  // which ones: bit i for PrimeDiscriminants()[i]
  std::vector<uint16_t> primes;    // the same as indices
};

// -4, 8, -8, -3, 5, -7, -11, 13, ... up to the largest odd prime the table uses.
const std::vector<int64_t>& PrimeDiscriminants();

// Every such D within the table's bounds, by estimated class number (then |D|), so cheaper class
// polynomials come first. Made once, on first use, by the workers.
const std::vector<Discriminant>& DiscriminantTable(Workers& workers);

// The reduced forms (a, b, c) of a fundamental discriminant d < 0: |b| <= a <= c, b >= 0 when
// |b| = a or a = c. One per class of forms.
struct ReducedForm {
  int64_t a, b, c;
};
std::vector<ReducedForm> ReducedForms(int64_t d);

// The class number of a fundamental discriminant d < 0: how many reduced forms it has.
int ClassNumber(int64_t d);

}  // namespace prove
