// Each step takes the table's discriminants that n can use (those whose prime discriminants are all
// squares modulo n), in blocks in table order, each block as large as is likely to hold one order
// with a probable prime q. For a block, the square roots, Cornacchia's algorithm and the sieve of
// each candidate order run in parallel; the candidates are then ranked by the work they save (bits
// removed against the class polynomial's degree) and tested for a probable prime q in that order,
// the first one to pass being taken. Blocks, ranking and the first pass do not depend on the
// thread count. A number that no discriminant serves sends the run one step back, to the next
// candidate there.
#include "prove/down_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/primality_binding.h"
#include "prove/curve_orders.h"
#include "prove/discriminants.h"
#include "prove/modular_sqrt.h"
#include "prove/order_sieve.h"

namespace prove {
namespace {

// A step goes back when no discriminant serves its number: a 2,000-digit proof took 13 such turns.
constexpr int kMaxBacktracks = 400;
constexpr int kCheapBacktracks = 8;
// What a step of the down-run costs, in units of what one degree of the class polynomial costs the
// up-run at the same size (bench/prove: the two ranks that gave the shortest proofs).
constexpr double kStepCost = 12.0;

struct Candidate {
  const Discriminant* disc = nullptr;
  Num t, s, q;
  double rank = 0;
};

uint32_t SieveBound(size_t bits) {
  // Larger numbers are worth a longer sieve: each probable-prime test it saves costs more, and
  // each bit more it takes out of m is a bit less for the steps below.
  if (bits < 400) return 1u << 16;
  if (bits < 1000) return 1u << 20;
  return 1u << 22;
}

// The candidates a block should offer: half as many again as the probable-prime tests one
// success takes on average for a q of this size sieved to this bound (Mertens).
double BlockYield(size_t bits, uint32_t bound) {
  const double tests = static_cast<double>(bits) * std::log(2.0) / (1.781 * std::log(static_cast<double>(bound)));
  return std::max(8.0, 4.0 * tests);
}

// The largest genus factor a step takes while others serve: higher ones cost the up-run more than
// the down-run's next candidates; the largest numbers need more candidates to choose from.
double MaxDegree(size_t bits) {
  if (bits < 1000) return 40;
  return bits < 4000 ? 20 : 48;
}

std::string Key(int64_t d, mpz_srcptr t) { return std::to_string(d) + ":" + Num(t).Text(); }

enum class StepResult { kFound, kStopped, kComposite, kExhausted };

// One step: the first candidate for n in the order above that is not in `excluded`.
StepResult FindStep(const Num& n, Workers& workers, const std::function<bool()>& stop,
                    const std::set<std::string>& excluded, bool anyDegree, DownStep& step) {
  const std::vector<int64_t>& primeDiscs = PrimeDiscriminants();
  const std::vector<Discriminant>& table = DiscriminantTable(workers);
  std::array<uint64_t, 2> good{};
  for (size_t i = 0; i < primeDiscs.size(); ++i)
    if (mpz_si_kronecker(primeDiscs[i], n) == 1) good[i / 64] |= uint64_t{1} << (i % 64);
  std::vector<const Discriminant*> usable;
  for (const Discriminant& d : table)
    if ((d.mask[0] & ~good[0]) == 0 && (d.mask[1] & ~good[1]) == 0) usable.push_back(&d);

  std::vector<std::unique_ptr<Num>> roots(primeDiscs.size());
  std::vector<std::once_flag> rootOnce(primeDiscs.size());
  std::atomic<bool> notPrime{false};
  auto root = [&](uint16_t i) -> const Num* {
    std::call_once(rootOnce[i], [&] {
      auto r = std::make_unique<Num>();
      Num a(static_cast<long>(primeDiscs[i]));
      if (SqrtMod(*r, a, n)) roots[i] = std::move(r);
      else notPrime = true;
    });
    return roots[i].get();
  };
  const size_t bits = mpz_sizeinbase(n, 2);
  const uint32_t bound = SieveBound(bits);
  const double yield = BlockYield(bits, bound);
  for (size_t from = 0; from < usable.size();) {
    // The block: discriminants in order until their expected number of orders reaches the yield
    // (a usable D gives 2^k / h orders on average, k its prime discriminants).
    size_t to = from;
    for (double expected = 0; to < usable.size() && expected < yield; ++to)
      expected += std::ldexp(1.0, usable[to]->primeCount) / std::max(1.0, usable[to]->classEstimate);
    std::vector<uint16_t> needed;
    for (size_t i = from; i < to; ++i)
      for (uint16_t p : usable[i]->primes) needed.push_back(p);
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    workers.ForEach(needed.size(), [&](size_t i) {
      if (!stop()) root(needed[i]);
    });
    if (stop()) return StepResult::kStopped;
    if (notPrime) return StepResult::kComposite;
    std::vector<std::vector<Candidate>> perDisc(to - from);
    workers.ForEach(to - from, [&](size_t i) {
      if (stop()) return;
      const Discriminant& d = *usable[from + i];
      Num sq(1L);
      for (uint16_t p : d.primes) {
        mpz_mul(sq, sq, root(p)->get());
        mpz_mod(sq, sq, n);
      }
      for (Num& t : CurveTraces(n, d.d, sq)) {
        if (!excluded.empty() && excluded.count(Key(d.d, t))) continue;
        Candidate c;
        c.disc = &d;
        c.t = std::move(t);
        perDisc[i].push_back(std::move(c));
      }
    });
    if (stop()) return StepResult::kStopped;
    std::vector<Candidate> all;
    for (auto& list : perDisc)
      for (Candidate& c : list) all.push_back(std::move(c));
    std::vector<const Num*> traces;
    for (const Candidate& c : all) traces.push_back(&c.t);
    std::vector<Num> smooth, rest;
    SplitOrders(n, bound, traces, workers, smooth, rest);
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < all.size(); ++i) {
      Candidate& c = all[i];
      c.s = std::move(smooth[i]);
      c.q = std::move(rest[i]);
      if (mpz_cmp_ui(c.s, 1) == 0 || !LargeEnough(c.q, n)) continue;
      // The up-run's root is found in the principal genus's factor, of degree h / 2^(k-1); one of
      // high degree would hold up the whole proof, so those are tried only when no other serves.
      const double degree = c.disc->classEstimate / std::ldexp(1.0, c.disc->primeCount - 1);
      const double removed = static_cast<double>(bits) - static_cast<double>(mpz_sizeinbase(c.q, 2));
      if (!anyDegree && degree > MaxDegree(bits)) continue;
      c.rank = (kStepCost + degree) / std::max(removed, 1.0);
      candidates.push_back(std::move(c));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.rank < y.rank; });
    const size_t first = workers.FirstPassing(candidates.size(), [&](size_t i) {
      return !stop() && engine::ProbablePrime(candidates[i].q, 24) != 0;
    });
    if (stop()) return StepResult::kStopped;
    if (first < candidates.size()) {
      Candidate& c = candidates[first];
      step.n = n;
      step.d = c.disc->d;
      step.classNumber = ClassNumber(c.disc->d);
      for (uint16_t p : c.disc->primes) {
        step.primeDiscs.push_back(primeDiscs[p]);
        step.primeRoots.push_back(*root(p));
      }
      step.t = std::move(c.t);
      step.s = std::move(c.s);
      step.q = std::move(c.q);
      return StepResult::kFound;
    }
    from = to;
  }
  return StepResult::kExhausted;
}

}  // namespace

bool LargeEnough(mpz_srcptr q, mpz_srcptr n) {
  // q > (n^(1/4) + 1)^2  <=>  (sqrt q - 1)^4 > n  <=>  q^2 + 6q + 1 - n > 4 (q + 1) sqrt q,
  // both sides positive: L > 0 and L^2 > 16 q (q + 1)^2.
  if (mpz_cmp_ui(q, 1) <= 0) return false;
  Num l, r;
  mpz_mul(l, q, q);
  mpz_addmul_ui(l, q, 6);
  mpz_add_ui(l, l, 1);
  mpz_sub(l, l, n);
  if (mpz_sgn(l.get()) <= 0) return false;
  mpz_mul(l, l, l);
  mpz_add_ui(r, q, 1);
  mpz_mul(r, r, r);
  mpz_mul(r, r, q);
  mpz_mul_2exp(r, r, 4);
  return mpz_cmp(l, r) > 0;
}

DownResult RunDown(mpz_srcptr start, Workers& workers, const std::function<bool()>& stop,
                   const DownProgress& progress, std::vector<DownStep>& steps) {
  Num limit;
  mpz_ui_pow_ui(limit, 2, 64);
  // excluded[k]: candidates of step k that led to a number no discriminant served.
  std::vector<std::set<std::string>> excluded(1);
  int backtracks = 0;
  Num n(start);
  while (mpz_cmp(n, limit) >= 0) {
    DownStep step;
    // A number that no candidate of low degree serves goes back a step, as the cheaper way out,
    // a few times; then factors of any degree are taken.
    StepResult r = FindStep(n, workers, stop, excluded[steps.size()], backtracks >= kCheapBacktracks, step);
    if (r == StepResult::kStopped) return DownResult::kStopped;
    if (r == StepResult::kComposite) return DownResult::kComposite;
    if (r == StepResult::kExhausted) {
      if (steps.empty() || ++backtracks > kMaxBacktracks) return DownResult::kExhausted;
      excluded.pop_back();
      excluded.back().insert(Key(steps.back().d, steps.back().t));
      n = steps.back().n;
      steps.pop_back();
      continue;
    }
    n = step.q;
    steps.push_back(std::move(step));
    excluded.emplace_back();
    if (progress) progress(steps.back(), steps.size());
  }
  return DownResult::kDone;
}

}  // namespace prove
