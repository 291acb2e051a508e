// The power-residue screen and the exact-root fallback.
#include "generate/perfect_power.h"

#include <cmath>
#include <unordered_map>


namespace gen {
namespace {

// A non-power slips through one check with probability 1/p; each exponent gets enough checks that
// this happens about once in 2^24 candidates.
constexpr double kScreenBits = 24;

// Trial division by odd divisors up to the square root of n; enough for the small candidates q
// that the constructor tries.
bool IsPrimeWord(uint64_t n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (uint64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// Square-and-multiply: the exponent is read from its lowest bit up, and base holds the matching
// repeated square.
uint64_t PowMod(uint64_t base, uint64_t exponent, uint64_t modulus) {
  // modulus < 2^32, so every product fits in 64 bits.
  uint64_t result = 1 % modulus;
  base %= modulus;
  while (exponent > 0) {
    if (exponent & 1) result = result * base % modulus;
    base = base * base % modulus;
    exponent >>= 1;
  }
  return result;
}

// At least two checks, each worth log2(p) bits. For p = 3 a check gives about 1.58 bits, so 16 are
// needed; for p above 4096 two suffice.
int ChecksFor(int64_t p) {
  int k = 2;
  double bits = 2 * std::log2(static_cast<double>(p));
  while (bits < kScreenBits) {
    ++k;
    bits += std::log2(static_cast<double>(p));
  }
  return k;
}

}  // namespace

PowerScreen::PowerScreen(const std::array<int64_t, 1001>& exponents) : exponents_(exponents) {
  std::unordered_map<uint64_t, uint32_t> index;
  for (int j = 1; j <= kPowerExponents; ++j) {
    const auto p = static_cast<uint64_t>(exponents_[static_cast<size_t>(j)]);
    if (p < 3) continue;  // no usable screen; the exact root decides
    const int wanted = ChecksFor(static_cast<int64_t>(p));
    // With p odd, an odd m would make q even, so only even m are tried.
    for (uint64_t m = 2; static_cast<int>(checks_[static_cast<size_t>(j)].size()) < wanted; m += 2) {
      const uint64_t q = m * p + 1;
      if (!IsPrimeWord(q)) continue;
      // One prime can serve several exponents but is stored once: 31 is 10 * 3 + 1 and 6 * 5 + 1,
      // so p = 3 and p = 5 share its index with powers 10 and 6.
      auto [it, added] = index.emplace(q, static_cast<uint32_t>(moduli_.size()));
      if (added) moduli_.push_back(q);
      checks_[static_cast<size_t>(j)].push_back({it->second, m});
    }
  }
  allProduct_ = std::make_unique<BigInt>();
  mpz_set_ui(allProduct_->get(), 1);
  for (size_t start = 0; start < moduli_.size(); start += groupSize_) {
    auto group = std::make_unique<BigInt>();
    mpz_set_ui(group->get(), 1);
    for (size_t i = start; i < moduli_.size() && i < start + groupSize_; ++i)
      mpz_mul_ui(group->get(), group->get(), moduli_[i]);
    mpz_mul(allProduct_->get(), allProduct_->get(), group->get());
    groupProducts_.push_back(std::move(group));
  }
}

std::vector<uint64_t> PowerScreen::Residues(mpz_srcptr x) const {
  std::vector<uint64_t> residues(moduli_.size());
  BigInt all, part;
  // Each modulus divides its group product, which divides the full product, so reducing in stages
  // keeps every residue while the long x is divided only once.
  mpz_fdiv_r(all.get(), x, allProduct_->get());
  for (size_t g = 0; g < groupProducts_.size(); ++g) {
    mpz_fdiv_r(part.get(), all.get(), groupProducts_[g]->get());
    const size_t start = g * groupSize_;
    for (size_t i = start; i < moduli_.size() && i < start + groupSize_; ++i)
      residues[i] = mpz_fdiv_ui(part.get(), moduli_[i]);
  }
  return residues;
}

// An exponent without checks passes, leaving the decision to the exact root. For p = 3 and q = 7
// the power is 2: residue 6 gives 36 mod 7 = 1 and passes, residue 2 gives 4 and rules out a cube.
bool PowerScreen::MayBePower(int j, const std::vector<uint64_t>& residues) const {
  for (const Check& c : checks_[static_cast<size_t>(j)]) {
    const uint64_t r = residues[c.modulus];
    if (r == 0) continue;  // q divides x: this prime tells nothing
    if (PowMod(r, c.power, moduli_[c.modulus]) != 1) return false;
  }
  return true;
}

bool IsExactPower(mpz_srcptr x, int64_t p) {
  BigInt root;
  return mpz_root(root.get(), x, static_cast<unsigned long>(p)) != 0;
}

// Residues are taken once for all exponents. The ascending order matters, because the first match
// is returned.
int FirstPowerIndex(mpz_srcptr x, const PowerScreen& screen) {
  const std::vector<uint64_t> residues = screen.Residues(x);
  for (int j = 1; j <= kPowerExponents; ++j)
    if (screen.MayBePower(j, residues) && IsExactPower(x, screen.Exponent(j))) return j;
  return 0;
}

}  // namespace gen
