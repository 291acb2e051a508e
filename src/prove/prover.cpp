// The order of the methods, the stop request's hand-over to the primality library, and the
// certificate assembled from the up-run's links.
#include "prove/prover.h"

#include <atomic>
#include <mutex>

#include "engine/primality_binding.h"
#include "prove/down_run.h"
#include "prove/n_minus_one.h"
#include "prove/up_run.h"
#include "prove/workers.h"

namespace prove {

// Runs the methods from cheapest to dearest and returns at the first that settles n. The
// certificate's kind and links are filled in only on the way to kProven; its n is set from the
// start.
ProveOutcome Prove(mpz_srcptr n, int threads, const std::function<bool()>& asked,
                   const std::function<void(const ProveProgress&)>& progress) {
  ProveOutcome out;
  out.cert.n = Num(n);
  // The library's own loops hear of the stop too, once; it is withdrawn at the end.
  std::atomic<bool> stopped{false};
  // The first yes is latched, so asked() is not consulted again after it. Several threads may get
  // a yes at once; the exchange lets just one of them pass the request to the library.
  const std::function<bool()> stop = [&] {
    if (stopped.load(std::memory_order_relaxed)) return true;
    if (!asked || !asked()) return false;
    if (!stopped.exchange(true)) engine::RequestLibraryStop(true);
    return true;
  };
  // Being a destructor, this covers every return below. It is declared before workers and up, so
  // it is destroyed after them: their threads have been joined by the time the library's stop is
  // withdrawn, and none can run on without it.
  struct Withdraw {
    std::atomic<bool>& stopped;
    ~Withdraw() {
      if (stopped) engine::RequestLibraryStop(false);
    }
  } withdraw{stopped};
  std::mutex reporting;
  auto report = [&](const ProveProgress& p) {
    if (!progress) return;
    std::lock_guard<std::mutex> lock(reporting);
    progress(p);
  };

  if (mpz_cmp_ui(n, 2) < 0) {
    out.verdict = ProveVerdict::kNotPrime;
    out.message = Num(n).Text() + " is not a prime: primes are 2, 3, 5, 7, ...";
    return out;
  }
  const int verdict = engine::ProbablePrime(n, 24);
  if (verdict == 0) {
    out.verdict = ProveVerdict::kComposite;
    out.message = "the number is composite (it fails the Baillie-PSW test)";
    return out;
  }
  if (mpz_sizeinbase(n, 2) <= 64) {
    out.verdict = ProveVerdict::kProven;
    out.cert.kind = ProofKind::kSmall;
    return out;
  }
  const size_t digits = out.cert.n.Digits();
  report({"N - 1", 0, 0, digits});
  if (ProveByNMinusOne(n, stop, out.cert.nMinusOne)) {
    out.verdict = ProveVerdict::kProven;
    out.cert.kind = ProofKind::kNMinusOne;
    return out;
  }
  // A false from the N - 1 attempt may mean a stop as well as too few factors, so the two are told
  // apart before the long proof starts.
  if (stop()) {
    out.verdict = ProveVerdict::kStopped;
    return out;
  }

  Workers workers(threads);
  // With more than one thread the up-run makes each step's curve while the down-run goes on.
  UpRun up(workers.Count() > 1 ? workers.Count() : 0, stop);
  std::vector<DownStep> chain;
  // Each step goes to the up-run as soon as it is found, though the down-run may still take it
  // back; chain holds the steps that count, and Finish picks the links by it.
  const DownResult down = RunDown(n, workers, stop, [&](const DownStep& step, size_t done) {
    up.Add(step);
    report({"down-run", done, 0, Num(step.q).Digits()});
  }, chain);
  // Stop is asked again before the other results are read, so that work cut short is not reported
  // as a composite or a failure.
  if (down == DownResult::kStopped || stop()) {
    out.verdict = ProveVerdict::kStopped;
    return out;
  }
  if (down == DownResult::kComposite) {
    // With no step in the chain the verdict is about n itself. Otherwise it concerns a later
    // number of the chain, which leaves n undecided, hence kFailed.
    out.verdict = chain.empty() ? ProveVerdict::kComposite : ProveVerdict::kFailed;
    out.message = chain.empty() ? "the number is composite (it has no square root where a prime has one)"
                                : "a probable prime on the way turned out composite; no proof was made";
    return out;
  }
  if (down == DownResult::kExhausted) {
    out.verdict = ProveVerdict::kFailed;
    out.message = "no discriminant of the prover's table served a number of the chain; no proof was made";
    return out;
  }
  report({"up-run", 0, chain.size(), digits});
  std::vector<EcppStep> links;
  const UpResult made = up.Finish(chain, [&](size_t done) { report({"up-run", done, chain.size(), digits}); }, links);
  if (made == UpResult::kStopped || stop()) {
    out.verdict = ProveVerdict::kStopped;
    return out;
  }
  // Finish gives this result when a step of the chain has no finished link. That does not show n
  // to be composite, so the verdict is kFailed.
  if (made == UpResult::kComposite) {
    out.verdict = ProveVerdict::kFailed;
    out.message = "no curve of the chosen order was found for a step; no proof was made";
    return out;
  }
  out.verdict = ProveVerdict::kProven;
  out.cert.kind = ProofKind::kEllipticCurve;
  out.cert.steps = std::move(links);
  return out;
}

}  // namespace prove
