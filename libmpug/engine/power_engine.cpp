// Chooses the method for 2^e mod m and runs the left-to-right squarings of the IFMA and the
// transform forms; GMP's form is in power_gmp.cpp.
#include "power_engine.h"

#include <memory>
#include <vector>

#include "mont52.h"
#include "processor_set.h"
#include "power_gmp.h"
#include "team_trial.h"

namespace mpug {

namespace {

// Null while the transform is in use, otherwise the reason it was switched off. Only the pointer
// is kept, so the text must live as long as the process.
std::atomic<const char*> transform_off{nullptr};

bool Stopped(const std::atomic<bool>* stop) {
  return stop && stop->load(std::memory_order_relaxed);
}

bool PowerIfma(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
               Mont52Kernel& kernel) {
  Mont52 form;
  Mont52Setup(form, m, kernel);
  std::vector<uint64_t> y(size_t(form.digits));
  mp_bitcnt_t rest;
  mpz_t start;
  mpz_init(start);
  // Starts at 2^t, where t is the leading bits of e and `rest` counts the bits below them. Each
  // later squaring doubles the exponent and adds the next bit: 45 (101101 in binary) split after
  // 101 goes 2^5, 2^11, 2^22, 2^45.
  mpz_setbit(start, ExponentTop(e, rest));
  Mont52Enter(form, y.data(), start);
  mpz_clear(start);
  // A one bit doubles the square in the same pass.
  for (mp_bitcnt_t bit = rest; bit-- > 0;) {
    if (Stopped(stop)) return false;
    // A doubled product is below 4N, within the 8N that the next call accepts, so no reduction is
    // needed between steps.
    Mont52Mul(form, y.data(), y.data(), y.data(), mpz_tstbit(e, bit) != 0);
  }
  Mont52LeaveToPlain(form, result, y.data());
  return true;
}

// 0 = done, 1 = stopped, 2 = the transform cannot take this modulus.
int PowerTransform(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
                   const PowerRun& run) {
  TransformModulus form(m, KernelsOf(run), 0, stop);
  // Asked before Usable(), so that a stop during setup ends the run instead of sending the caller
  // on to GMP.
  if (form.Stopped()) return 1;
  if (!form.Usable()) return 2;
  const int threads = TeamSize(run.threads);
  std::unique_ptr<TransformTeam> team;
  if (threads > 1 && mpz_sizeinbase(m, 2) >= run.team_min_bits) {
    team = std::make_unique<TransformTeam>(threads);
  }
  form.SetSafeRoundError(run.safe_round_error);
  mp_bitcnt_t rest;
  mpz_t start;
  mpz_init(start);
  mpz_setbit(start, ExponentTop(e, rest));
  TransformResidue y;
  form.Enter(y, start);
  mpz_clear(start);
  // Declared after `team`, so it is destroyed first and its pointer, null when no team was made,
  // never dangles.
  TeamTrial trial(form, team.get());
  int outcome = 0;
  for (mp_bitcnt_t bit = rest; bit-- > 0;) {
    if (Stopped(stop)) {
      outcome = 1;
      break;
    }
    trial.Next();
    form.Square(y, mpz_tstbit(e, bit) != 0);
  }
  if (outcome == 0) form.Leave(result, y);
  if (run.stats) *run.stats = form.Stats();
  return outcome;
}

}  // namespace

void SwitchTransformOff(const char* why) {
  const char* expected = nullptr;
  // Only the first reason is stored; later calls leave it in place.
  transform_off.compare_exchange_strong(expected, why);
}

const char* TransformSwitchedOff() { return transform_off.load(); }

const TransformKernels& KernelsOf(const PowerRun& run) {
  return run.kernels ? *run.kernels : BestKernels();
}

Mont52Kernel* IfmaKernelFor(const PowerRun& run, size_t bits) {
  // A kernel supplied by the run skips the processor test, which lets an emulated one run
  // anywhere, but it must still fit the size and be switched on.
  Mont52Kernel* kernel = run.mont52;
  if (!kernel && CpuHasIfma()) kernel = &IfmaKernel();
  return kernel && Mont52Takes(*kernel, bits) ? kernel : nullptr;
}

int TeamSize(int threads) {
  const int most = StartupProcessorCount();
  // With 8 processors, a request for 4 gives 4, while 0, a negative number or 12 gives 8.
  return threads > 0 && threads < most ? threads : most;
}

PowerMethod PowerMethodForBits(size_t bits) {
  if (Mont52Worthwhile(bits)) return PowerMethod::kIfma;
  if (bits >= kTransformMinBits && bits <= kTransformMaxBits && !TransformSwitchedOff())
    return PowerMethod::kTransform;
  return PowerMethod::kGmp;
}

bool PowerOfTwoMod(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
                   const PowerRun& run) {
  // Zero has no leading one bit for the squaring loops to start from.
  if (mpz_sgn(e) == 0) {
    if (run.ran) *run.ran = "gmp";
    mpz_set_ui(result, 1);
    return !Stopped(stop);
  }
  const size_t bits = mpz_sizeinbase(m, 2);
  PowerMethod method = run.method == PowerMethod::kAuto ? PowerMethodForBits(bits) : run.method;
  if (method == PowerMethod::kIfma) {
    if (Mont52Kernel* kernel = IfmaKernelFor(run, bits)) {
      if (run.ran) *run.ran = kernel->name;
      return PowerIfma(result, e, m, stop, *kernel);
    }
    method = PowerMethod::kGmp;
  }
  if (method == PowerMethod::kTransform) {
    const int outcome = PowerTransform(result, e, m, stop, run);
    // Only outcome 2 falls through to GMP; a stopped run returns false with result unwritten.
    if (outcome != 2) {
      if (run.ran) *run.ran = KernelsOf(run).name;
      return outcome == 0;
    }
  }
  if (run.ran) *run.ran = "gmp";
  if (!stop) {
    // Nothing to look at between squarings: GMP's own exponentiation, as fast as ours.
    mpz_t two;
    mpz_init_set_ui(two, 2);
    mpz_powm(result, two, e, m);
    mpz_clear(two);
    return true;
  }
  return PowerOfTwoGmp(result, e, m, stop);
}

}  // namespace mpug
