// The start-up self-check of the fast paths and the description of the arithmetic in use.
#include "arithmetic_paths.h"

#include <gmp.h>

#include <mutex>

#include "lucas_chain.h"
#include "mont52.h"
#include "power_engine.h"
#include "processor_set.h"

namespace mpug {

namespace {

// With thousands separators, as the program writes numbers in messages.
std::string Grouped(size_t v) {
  std::string digits = std::to_string(v), out;
  // A comma goes before a digit when the digits left, itself included, are a multiple of three:
  // 16000 gets one at i = 2 and becomes 16,000. Testing i first keeps 100 from becoming ",100".
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

// True only when the run finished, matched mpz_powm and needed no redo on the way.
bool PathAgreesWithGmp(const PowerRun& given, size_t bits, gmp_randstate_t rs) {
  mpz_t m, e, two, want, got;
  mpz_inits(m, e, two, want, got, nullptr);
  mpz_urandomb(m, rs, bits);
  // The top bit makes the modulus exactly `bits` long, so the size meant is the size tested; the
  // low bit makes it odd, which Montgomery arithmetic needs.
  mpz_setbit(m, bits - 1);
  mpz_setbit(m, 0);
  mpz_urandomb(e, rs, 32);
  mpz_setbit(e, 31);
  mpz_set_ui(two, 2);
  mpz_powm(want, two, e, m);
  TransformStats stats;
  // Works on a copy, so the caller's run never points at the local stats.
  PowerRun run = given;
  run.stats = &stats;
  Mont52Kernel* kernel = run.mont52 ? run.mont52 : &IfmaKernel();
  // Read before the run, so that only a switch-off during this run counts as a redo.
  const bool kernel_was_on = kernel->switched_off.load() == nullptr;
  const bool done = PowerOfTwoMod(got, e, m, nullptr, run);
  // A product the IFMA form redid switches its kernel off on the way.
  const bool redone = stats.redos != 0 || (kernel_was_on && kernel->switched_off.load() != nullptr);
  // A redo fails the path even if the final residue is right, since the fast product had to be
  // replaced.
  const bool agrees = done && mpz_cmp(got, want) == 0 && !redone;
  mpz_clears(m, e, two, want, got, nullptr);
  return agrees;
}

// Runs once per process; callers arriving meanwhile wait for it to finish. The fixed seed gives
// the same operands at every start.
void CheckFastPathsAgainstGmp() {
  static std::once_flag once;
  std::call_once(once, [] {
    gmp_randstate_t rs;
    gmp_randinit_mt(rs);
    gmp_randseed_ui(rs, 1959);
    PowerRun run;
    if (Mont52Worthwhile(kIfmaMinBits)) {
      run.method = PowerMethod::kIfma;
      for (size_t bits : {kIfmaMinBits, size_t(4253), kIfmaMaxBits - 1}) {
        if (!PathAgreesWithGmp(run, bits, rs)) {
          const char* expected = nullptr;
          // Stores this reason only if none is there, so one recorded during the run itself is
          // kept.
          IfmaKernel().switched_off.compare_exchange_strong(
              expected, "it disagreed with GMP at start-up");
          break;
        }
      }
    }
    if (!TransformSwitchedOff()) {
      run.method = PowerMethod::kTransform;
      // Includes kIfmaMaxBits, the first size past the IFMA range.
      for (size_t bits : {kTransformMinBits, kIfmaMaxBits, size_t(16000)}) {
        if (!PathAgreesWithGmp(run, bits, rs)) {
          SwitchTransformOff("it disagreed with GMP at start-up");
          break;
        }
      }
    }
    gmp_randclear(rs);
  });
}

std::string DescribeArithmetic() {
  std::string line;
  size_t transform_from = kTransformMinBits;
  if (Mont52Worthwhile(kIfmaMinBits)) {
    line = "IFMA Montgomery from " + Grouped(kIfmaMinBits) + " to " + Grouped(kIfmaMaxBits - 1) +
           " bits (the Lucas chain from " + Grouped(kLucasIfmaMinBits) + " to " +
           Grouped(kLucasIfmaMaxBits - 1) + "), ";
    // Where IFMA is in use, the transform is described as starting no lower than the size at which
    // IFMA ends.
    transform_from = std::max(transform_from, kIfmaMaxBits);
  }
  if (!TransformSwitchedOff()) {
    line += std::string("transform (") + BestKernels().name + ") from " + Grouped(transform_from) +
            " to " + Grouped(kTransformMaxBits) + " bits, ";
    const int team = TeamSize(0);
    if (team > 1) line += "team of " + std::to_string(team) + " from " + Grouped(kTeamMinBits) + " bits, ";
  }
  line += "GMP for the rest";
  // A recorded switch-off comes first; the missing-instructions note appears only without one.
  if (const char* why = IfmaKernel().switched_off.load())
    line += std::string("\nswitched off: IFMA Montgomery, because ") + why;
  else if (!CpuHasIfma())
    line += "\nnot used: IFMA Montgomery (this processor lacks AVX-512 IFMA, or MPUG_PORTABLE is set)";
  if (const char* why = TransformSwitchedOff())
    line += std::string("\nswitched off: transform, because ") + why;
  return line;
}

}  // namespace mpug
