// The generator's step, seeding and scaled draws.
#include "generate/seeded_generator.h"

#include <chrono>
#include <functional>
#include <thread>

#include "generate/generation_state.h"

namespace gen {
namespace {

// Produces a repeatable number sequence from a seed. Seeding fills both lag tables from a 32-bit
// recurrence and runs the step to mix them; each draw then takes one step and scales its two
// output words to the requested range. Arithmetic wraps modulo 2^32, and any change to it or to
// the number of steps changes every later draw.
constexpr uint32_t kSeedMultiplier = 1403630843u;  // 0x53A9B4FB

inline uint32_t RotateRight(uint32_t v, int bits) { return (v >> bits) | (v << (32 - bits)); }

struct StepOutput {
  uint32_t a;
  uint32_t b;
};

inline StepOutput Step(SeededGenerator& g) {
  // Both words are computed before either is stored, since b still needs the old lagA[p].
  const uint32_t a = RotateRight(g.lagB[g.p], 13) + g.lagB[g.q];
  const uint32_t b = RotateRight(g.lagA[g.p], 5) + g.lagA[g.q];
  g.lagA[g.p] = a;
  g.lagB[g.p] = b;
  g.p = g.p == 0 ? 16 : g.p - 1;
  g.q = g.q == 0 ? 16 : g.q - 1;
  return {a, b};
}

// Used only when a draw comes before any seeding, which start-up prevents.
uint64_t SelfSeed() {
  const auto thread = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  const auto ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
  return thread ^ ticks;
}

}  // namespace

void RngSeed(SeededGenerator& g, uint64_t seed) {
  uint32_t y = static_cast<uint32_t>(seed);
  for (int k = 0; k < 17; ++k) {
    g.lagB[k] = 1u - y * kSeedMultiplier;
    y = 1u - g.lagB[k] * kSeedMultiplier;
    g.lagA[k] = y;
  }
  g.p = 0;
  g.q = 10;
  // Leaves p = 3 and q = 13, with every table slot replaced at least once.
  for (int i = 0; i < 31; ++i) Step(g);
  g.seeded = true;
}

uint64_t RngDraw(SeededGenerator& g, uint64_t max) {
  if (!g.seeded) RngSeed(g, SelfSeed());
  const StepOutput s = Step(g);
  const uint64_t n = max + 1;
  // max + 1 wrapped to 0; the step above has still been used up.
  if (n == 0) return 0;
  const uint64_t lo = n & 0xFFFFFFFFu;
  const uint64_t hi = n >> 32;
  // Fixed-point scaling that stays below n: for max = 9 and a = 2^31 it gives 10 * 2^31 / 2^32 =
  // 5.
  return ((s.a * lo) >> 32) + ((s.b * hi) >> 32) + s.a * hi;
}

uint64_t RngDrawRange(SeededGenerator& g, uint64_t max, uint64_t min) {
  const uint64_t m = max < min ? max : min;
  return m + RngDraw(g, max - m);
}

void RngSeed(uint64_t seed) { RngSeed(Generator, seed); }
uint64_t RngDraw(uint64_t max) { return RngDraw(Generator, max); }
uint64_t RngDrawRange(uint64_t max, uint64_t min) { return RngDrawRange(Generator, max, min); }

}  // namespace gen
