// The candidate builder: the draws in their fixed order, the digits written straight into the text.
#include "generate/candidate_builder.h"

namespace gen {
namespace {

constexpr uint64_t kBlockMax = 999999999;

// Writes the first `count` of the nine digits of v (with leading zeros) to out.
inline void WriteBlock(char* out, uint32_t v, int count) {
  char block[9];
  for (int i = 8; i >= 0; --i) {
    block[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  for (int i = 0; i < count; ++i) out[i] = block[i];
}

inline void WriteFullBlock(char* out, uint32_t v) {
  for (int i = 8; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

}  // namespace

void BuildCandidate(DigitString& out, int64_t n, const DigitSets& sets, SeededGenerator& g) {
  out.resize(static_cast<size_t>(n));
  char* text = out.data();

  const uint64_t c = RngDrawRange(g, sets.startSet.size() - 1, 0);
  const char first = sets.startSet[c];

  // The inner digits D[0..n-1] land at positions 1..n-2; the last two of D are drawn and dropped.
  const int64_t blocks = n / 9;
  const int64_t rest = n % 9;
  const int64_t inner = n - 2;  // positions available for D (negative or 0 for n <= 2)
  int64_t at = 0;               // index into D
  for (int64_t k = 0; k < blocks; ++k, at += 9) {
    const auto v = static_cast<uint32_t>(RngDrawRange(g, kBlockMax, 0));
    if (at + 9 <= inner) {
      WriteFullBlock(text + 1 + at, v);
    } else if (at < inner) {
      WriteBlock(text + 1 + at, v, static_cast<int>(inner - at));
    }
  }
  if (rest > 0) {
    const auto v = static_cast<uint32_t>(RngDrawRange(g, kBlockMax, 0));
    if (at < inner) WriteBlock(text + 1 + at, v, static_cast<int>(inner - at < rest ? inner - at : rest));
  }

  const uint64_t e = RngDrawRange(g, sets.finalSet.size() - 1, 0);
  const char last = sets.finalSet[e];

  if (n >= 2) text[0] = first;
  text[n - 1] = last;
}

}  // namespace gen
