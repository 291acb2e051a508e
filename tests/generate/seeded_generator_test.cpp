// The generator's sequences and the candidate builder's texts, fixed bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generate/candidate_builder.h"
#include "generate/generation_parameters.h"
#include "generate/seeded_generator.h"

namespace {

using gen::SeededGenerator;

// Pins the random sequence and the candidate texts built from it, so that a seed keeps giving the
// same numbers. The generator is checked first, for known draws, for seeding and for advancing one
// step per draw. The builder is then compared with fixed texts and with a plain reference builder
// that draws in the same order. Generators are copied before use, so that two consumers can start
// from one state and be compared afterwards.
TEST(SeededGenerator, KnownSequences) {
  struct Case {
    uint64_t seed;
    uint64_t max;
    std::vector<uint64_t> draws;
  };
  const Case cases[] = {
      {1959, 999999999, {635508389, 974963918, 142592966, 139253983, 20670494}},
      {0, 99, {54, 78, 66, 37, 23, 62, 63, 42, 26, 46}},
  };
  for (const Case& c : cases) {
    SeededGenerator g;
    gen::RngSeed(g, c.seed);
    for (uint64_t expected : c.draws) EXPECT_EQ(gen::RngDraw(g, c.max), expected) << "seed " << c.seed;
  }
  SeededGenerator g;
  gen::RngSeed(g, 1959);
  // The arguments are the maximum and then the minimum, so this draws from 928 to 8262726.
  EXPECT_EQ(gen::RngDrawRange(g, 8262726, 928), 5251370u);
}

TEST(SeededGenerator, SeedingAndSingleValueRanges) {
  for (uint64_t seed : {0ull, 1ull, 1959ull, 4294967295ull, 1ull << 40}) {
    SeededGenerator g;
    gen::RngSeed(g, seed);
    EXPECT_EQ(g.p, 3);
    EXPECT_EQ(g.q, 13);
    EXPECT_TRUE(g.seeded);
    // Only the low 32 bits take part.
    SeededGenerator h;
    // Adding 2^32 leaves the low 32 bits as they were, so both generators must give the same
    // draws.
    gen::RngSeed(h, seed + (1ull << 32));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gen::RngDraw(g, 999999999), gen::RngDraw(h, 999999999));
  }

  // One step per draw, whatever the range: draws of a single value still advance the state.
  SeededGenerator a, b;
  gen::RngSeed(a, 1959);
  gen::RngSeed(b, 1959);
  EXPECT_EQ(gen::RngDraw(a, 0), 0u);
  EXPECT_EQ(gen::RngDrawRange(a, 0, 0), 0u);
  EXPECT_EQ(gen::RngDrawRange(a, 5, 9), 5u);  // max below min yields max
  // Three draws match the three taken from a, though their ranges differ.
  for (int i = 0; i < 3; ++i) gen::RngDraw(b, 7);
  EXPECT_EQ(std::memcmp(a.lagA, b.lagA, sizeof a.lagA), 0);
  EXPECT_EQ(std::memcmp(a.lagB, b.lagB, sizeof a.lagB), 0);
  // The lag tables were compared directly; a further equal draw shows that the rest of the state
  // agrees too.
  EXPECT_EQ(gen::RngDraw(a, 999999999), gen::RngDraw(b, 999999999));
}

TEST(SeededGenerator, DrawsStayInRange) {
  SeededGenerator g;
  gen::RngSeed(g, 77);
  // Each pair is maximum, minimum. The list includes a maximum above 32 bits, a single-value range
  // and the largest maximum below ~0.
  const uint64_t ranges[][2] = {{9, 0}, {100, 90}, {1ull << 33, 5}, {~0ull - 1, 0}, {3, 3}};
  for (auto& r : ranges)
    for (int i = 0; i < 2000; ++i) {
      const uint64_t v = gen::RngDrawRange(g, r[0], r[1]);
      EXPECT_GE(v, r[1]);
      EXPECT_LE(v, r[0]);
    }
  // With this maximum the number of possible values, 2^64, does not fit in 64 bits, and the draw
  // yields 0.
  EXPECT_EQ(gen::RngDraw(g, ~0ull), 0u);
}

// The builder as first written down: text concatenated piece by piece.
std::string NaiveCandidate(int64_t n, const gen::DigitSets& sets, SeededGenerator& g) {
  // The order of draws is fixed: first digit, then the blocks, then last digit. Changing it would
  // give other texts for the same seed.
  const char first = sets.startSet[gen::RngDrawRange(g, sets.startSet.size() - 1, 0)];
  std::string d;
  for (int64_t k = 0; k < n / 9; ++k) {
    std::string block = std::to_string(gen::RngDrawRange(g, 999999999, 0));
    // Zero padding keeps each block at nine digits, so a draw of 42 adds "000000042".
    d += std::string(9 - block.size(), '0') + block;
  }
  // A remainder costs one whole draw, cut to its leading digits. For n = 20, two full blocks and
  // two digits of a third make 20.
  if (n % 9 > 0) {
    std::string block = std::to_string(gen::RngDrawRange(g, 999999999, 0));
    d += (std::string(9 - block.size(), '0') + block).substr(0, static_cast<size_t>(n % 9));
  }
  const char last = sets.finalSet[gen::RngDrawRange(g, sets.finalSet.size() - 1, 0)];
  // The return comes after all the draws, so a one-digit candidate advances the generator as far
  // as a longer one with one block.
  if (n == 1) return std::string(1, last);
  // The two outer digits replace two of the n drawn ones: for n = 20, 1 + 18 + 1, and the third
  // block goes unused.
  return first + d.substr(0, static_cast<size_t>(n - 2)) + last;
}

gen::DigitSets Sets(const char* start, const char* final) {
  gen::DigitSets s;
  s.startSet = start;
  s.finalSet = final;
  // Keeps the lookup table in step with the text; the characters must be decimal digits, since
  // each one is used as an index.
  for (const char* c = final; *c; ++c) s.finalAllowed[static_cast<size_t>(*c - '0')] = true;
  return s;
}

TEST(CandidateBuilder, KnownCandidates) {
  struct Case {
    uint64_t seed;
    int64_t n;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {24, 20, {"47541973903671634351", "91853602811866466311"}},
      {1115, 30, {"548209078361986916019055665963", "757015134691485935325100807521"}},
      {13, 9, {"663493349"}},
      {14, 10, {"7001047399"}},
  };
  const gen::DigitSets sets = Sets("123456789", "1379");
  for (const Case& c : cases) {
    SeededGenerator g;
    gen::RngSeed(g, c.seed);
    DigitString text;
    // The generator is not seeded again between candidates, so the second text also depends on how
    // many draws the first one took.
    for (const std::string& expected : c.candidates) {
      gen::BuildCandidate(text, c.n, sets, g);
      EXPECT_EQ(text, expected) << "seed " << c.seed;
    }
  }
}

TEST(CandidateBuilder, MatchesNaiveBuilderAndDrawCount) {
  const gen::DigitSets setsList[] = {Sets("123456789", "1379"), Sets("0", "7"), Sets("10", "19"),
                                     Sets("5", "3")};
  for (const gen::DigitSets& sets : setsList) {
    for (int64_t n = 1; n <= 60; ++n) {
      SeededGenerator g, naive, counted;
      gen::RngSeed(g, static_cast<uint64_t>(n) * 31 + 7);
      naive = g;
      counted = g;
      // The old text must be replaced completely, even by a shorter candidate.
      DigitString text = "left over from a longer candidate";
      gen::BuildCandidate(text, n, sets, g);
      ASSERT_EQ(text, NaiveCandidate(n, sets, naive)) << "n " << n << " start " << sets.startSet;
      ASSERT_EQ(static_cast<int64_t>(text.size()), n);
      EXPECT_NE(sets.finalSet.find(text.back()), std::string::npos);
      // A single digit comes from the final set and need not be a starting digit: start "0" with
      // final "7" gives "7".
      if (n >= 2) {
        EXPECT_NE(sets.startSet.find(text.front()), std::string::npos);
      }
      // The builder takes two draws for the outer digits and one per started block of nine: 3
      // draws for n = 9, 4 for n = 10. The range used here is irrelevant to the count.
      for (int64_t i = 0; i < 2 + (n + 8) / 9; ++i) gen::RngDraw(counted, 1);
      EXPECT_EQ(gen::RngDraw(g, 999999999), gen::RngDraw(counted, 999999999)) << "n " << n;
    }
  }
}

TEST(CandidateBuilder, ShortCandidates) {
  const gen::DigitSets sets = Sets("123456789", "1379");
  SeededGenerator g, r;
  gen::RngSeed(g, 5);
  r = g;
  DigitString text;
  gen::BuildCandidate(text, 2, sets, g);
  const char first = sets.startSet[gen::RngDrawRange(r, 8, 0)];
  // Two digits leave no room for a middle, but the block is still drawn, and skipping it would
  // shift the last digit.
  gen::RngDraw(r, 999999999);
  const char last = sets.finalSet[gen::RngDrawRange(r, 3, 0)];
  EXPECT_EQ(text, std::string({first, last}));

  gen::RngSeed(g, 5);
  gen::BuildCandidate(text, 1, sets, g);
  EXPECT_EQ(text, std::string(1, last));

  // A leading 0 is kept as text, so the candidate still has its 25 characters.
  const gen::DigitSets zero = Sets("0", "1379");
  gen::RngSeed(g, 99);
  for (int i = 0; i < 5; ++i) {
    gen::BuildCandidate(text, 25, zero, g);
    EXPECT_EQ(text.front(), '0');
  }
}

}  // namespace
