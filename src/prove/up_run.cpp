// j from the class polynomial (0 for D = -3, 1728 for D = -4), the curve with that j-invariant,
// then points x = 1, 2, ... until s P != O; when q (s P) != O the curve is the wrong twist and the
// next one is taken (the quadratic twist, or for j = 0 and 1728 the next of the six or four).
#include "prove/up_run.h"

#include <atomic>
#include <mutex>

#include "engine/primality_binding.h"

#include "prove/class_polynomial.h"
#include "prove/curve_point.h"
#include "prove/modular_sqrt.h"
#include "prove/poly_root.h"

namespace prove {
namespace {

constexpr unsigned long kMaxCurves = 64;   // a prime n finds its curve among the first few
constexpr unsigned long kMaxPoints = 200;  // and a point of the right order among the first few

// Looks for a point on y^2 = x^3 + a x + b passing the step's test; kPasses, kOrderIsNotQ (the
// wrong curve) or kNotInvertible (n composite).
PointCheck FindPoint(const DownStep& step, mpz_srcptr a, mpz_srcptr b, const std::function<bool()>& stop,
                     EcppStep& link) {
  mpz_srcptr n = step.n;
  Num x, rhs, y;
  for (unsigned long xi = 1; xi <= kMaxPoints; ++xi) {
    mpz_set_ui(x, xi);
    mpz_mul(rhs, x, x);
    mpz_add(rhs, rhs, a);
    mpz_mul(rhs, rhs, x);
    mpz_add(rhs, rhs, b);
    mpz_mod(rhs, rhs, n);
    if (mpz_sgn(rhs.get()) == 0 || mpz_jacobi(rhs, n) != 1) continue;
    if (!SqrtMod(y, rhs, n)) return PointCheck::kNotInvertible;
    const PointCheck check = CheckPoint(n, a, x, y, step.s, step.q, stop);
    if (check == PointCheck::kSPIsInfinity) continue;
    if (check == PointCheck::kPasses) {
      link.x = x;
      link.y = y;
    }
    return check;
  }
  return PointCheck::kOrderIsNotQ;
}

}  // namespace

bool MakeLink(const DownStep& step, const std::function<bool()>& stop, EcppStep& link) {
  mpz_srcptr n = step.n;
  link.n = step.n;
  link.t = step.t;
  link.s = step.s;
  Num j;
  if (step.d == -3) {
    mpz_set_ui(j, 0);
  } else if (step.d == -4) {
    mpz_set_ui(j, 1728);
  } else {
    const GenusPolynomial& genus = GenusClassPolynomial(step.d, step.primeDiscs);
    const std::vector<Num> poly = genus.degree > 0 ? GenusPolynomialModulo(genus, step.primeDiscs, n, step.primeRoots)
                                                   : HilbertClassPolynomial(step.d);
    if (!SplitRoot(j, poly, n, stop)) return false;
  }
  Num a, b, k, c;
  // The curves to try, one per index: for j = 0 y^2 = x^3 + i, for j = 1728 y^2 = x^3 + i x,
  // otherwise y^2 = x^3 + 3k x + 2k with k = j / (1728 - j) and then its twist by a non-residue.
  mpz_set_ui(c, 2);
  while (mpz_jacobi(c, n) != -1) mpz_add_ui(c, c, 1);
  if (step.d != -3 && step.d != -4) {
    mpz_ui_sub(k, 1728, j);
    mpz_mod(k, k, n);
    if (!mpz_invert(k, k, n)) return false;
    mpz_mul(k, k, j);
    mpz_mod(k, k, n);
  }
  for (unsigned long i = 1; i <= kMaxCurves; ++i) {
    if (stop && stop()) return false;
    if (step.d == -3) {
      mpz_set_ui(a, 0);
      mpz_set_ui(b, i);
    } else if (step.d == -4) {
      mpz_set_ui(a, i);
      mpz_set_ui(b, 0);
    } else {
      if (i > 2) return false;
      mpz_mul_ui(a, k, 3);
      mpz_mul_ui(b, k, 2);
      if (i == 2) {
        mpz_mul(a, a, c);
        mpz_mul(a, a, c);
        mpz_mul(b, b, c);
        mpz_mul(b, b, c);
        mpz_mul(b, b, c);
      }
      mpz_mod(a, a, n);
      mpz_mod(b, b, n);
    }
    const PointCheck check = FindPoint(step, a, b, stop, link);
    if (check == PointCheck::kPasses) {
      link.a = a;
      return true;
    }
    if (check == PointCheck::kNotInvertible || check == PointCheck::kSingular || check == PointCheck::kStopped)
      return false;
  }
  return false;
}

UpRun::UpRun(int threads, std::function<bool()> stop) : stop_(std::move(stop)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

UpRun::~UpRun() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void UpRun::Add(const DownStep& step) {
  auto job = std::make_unique<Job>();
  job->step = step;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_one();
}

// Makes the first waiting link, the lock released meanwhile; false when none waits.
bool UpRun::RunOne(std::unique_lock<std::mutex>& lock) {
  for (auto& job : jobs_) {
    if (job->state != 0) continue;
    job->state = 1;
    Job& j = *job;
    lock.unlock();
    const bool made = !stop_() && MakeLink(j.step, stop_, j.link);
    lock.lock();
    j.state = made ? 2 : 3;
    changed_.notify_all();
    return true;
  }
  return false;
}

void UpRun::Loop() {
  engine::UseStartupProcessors();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (!RunOne(lock)) changed_.wait(lock);
  }
}

UpResult UpRun::Finish(const std::vector<DownStep>& chain, const std::function<void(size_t done)>& progress,
                       std::vector<EcppStep>& links) {
  // Links for steps the down-run took back are not wanted any more.
  auto wanted = [&](const DownStep& s) {
    for (const DownStep& c : chain)
      if (mpz_cmp(c.n, s.n) == 0 && mpz_cmp(c.t, s.t) == 0 && c.d == s.d) return true;
    return false;
  };
  std::unique_lock<std::mutex> lock(mutex_);
  for (auto& job : jobs_)
    if (job->state == 0 && !wanted(job->step)) job->state = 3;
  // The caller takes waiting links too, then waits for the team's last ones.
  for (;;) {
    size_t done = 0, open = 0;
    for (auto& job : jobs_) {
      done += job->state == 2;
      open += job->state < 2;
    }
    if (progress) progress(std::min(done, chain.size()));
    if (open == 0) break;
    if (!RunOne(lock)) changed_.wait(lock);
  }
  if (stop_()) return UpResult::kStopped;
  links.assign(chain.size(), EcppStep{});
  for (size_t i = 0; i < chain.size(); ++i) {
    const Job* found = nullptr;
    for (auto& job : jobs_)
      if (job->state == 2 && mpz_cmp(job->step.n, chain[i].n) == 0 && mpz_cmp(job->step.t, chain[i].t) == 0 &&
          job->step.d == chain[i].d)
        found = job.get();
    if (!found) return UpResult::kComposite;
    links[i] = found->link;
  }
  return UpResult::kDone;
}

}  // namespace prove
