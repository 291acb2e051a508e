// The transform team's helpers keep to the start-up processors, what an item throws reaches the
// caller, the caller takes over the items of a member held back, and the team trial squares the
// way it timed fastest.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mpug/mpz_value.h"
#include "mpug/thread_masks.h"
#include "engine/power_gmp.h"
#include "engine/processor_set.h"
#include "engine/team_trial.h"
#include "engine/transform_modulus.h"
#include "engine/transform_team.h"

namespace {

TEST(TransformTeam, WhatAnItemThrowsReachesTheCaller) {
  mpug::TransformTeam team(3);
  if (team.Size() < 2) GTEST_SKIP() << "no helper thread";
  const size_t items = 40;
  for (size_t thrower : {size_t(0), size_t(1), items - 1}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(team.Run(items, [&](size_t item) {
      ++ran;
      if (item == thrower) throw std::bad_alloc();
    }),
                 std::bad_alloc)
        << "item " << thrower;
    EXPECT_EQ(ran.load(), int(items)) << "every item ran before Run returned";
  }
  // The team goes on after a failed step, and every item runs once.
  std::vector<std::atomic<int>> runs(items);
  team.Run(items, [&](size_t item) { ++runs[item]; });
  for (size_t i = 0; i < items; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
}

// Items of a member that has not begun them 100 us into the step (here: still busy with its
// first, long item) are run by the caller, each item once.
TEST(TransformTeam, TheCallerRunsTheItemsOfAMemberHeldBack) {
  mpug::TransformTeam team(3);
  if (team.Size() < 3) GTEST_SKIP() << "needs two helper threads";
  const size_t items = 9;  // member m owns items m, m + 3, m + 6
  const std::thread::id self = std::this_thread::get_id();
  std::vector<std::atomic<int>> runs(items);
  std::vector<std::atomic<bool>> byCaller(items);
  team.Run(items, [&](size_t item) {
    ++runs[item];
    byCaller[item] = std::this_thread::get_id() == self;
    // The helpers' items are long, the caller's own ones instant.
    if (item % 3 != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  int takenOver = 0;
  for (size_t i = 0; i < items; ++i) {
    EXPECT_EQ(runs[i].load(), 1) << i;
    if (i % 3 != 0 && byCaller[i]) ++takenOver;
  }
  EXPECT_GT(takenOver, 0) << "the caller took over none of the helpers' later items";
}

// A transform team made by a thread whose own mask was narrowed to one processor still runs its
// helpers on the processors of the start: each bound to one of its own there when the set has
// one for every member, else free on the whole set. The caller has its own mask back after the
// team, and none of the helpers outlives the team.
TEST(TransformTeam, HelpersKeepToTheProcessorsOfTheStart) {
  const int startup = mpug::StartupProcessorCount();
  if (startup < 2) GTEST_SKIP() << "needs two processors";
  int before = 0;
  ThreadMasks(before);
  std::thread caller([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::thread::id self = std::this_thread::get_id();
    {
      mpug::TransformTeam team(3);
      ASSERT_GE(team.Size(), 2);
      const bool bound = startup >= team.Size();
      std::mutex mutex;
      std::condition_variable everyone_in;
      std::set<std::thread::id> members;
      std::map<std::thread::id, cpu_set_t> helpers;
      // Each member's first item waits (at most 10 s) until every member holds one, so a helper
      // that starts late on a busy machine still takes its share instead of finding none left.
      team.Run(12, [&](size_t) {
        cpu_set_t set;
        sched_getaffinity(0, sizeof set, &set);
        std::unique_lock<std::mutex> lock(mutex);
        members.insert(std::this_thread::get_id());
        if (std::this_thread::get_id() != self) helpers[std::this_thread::get_id()] = set;
        everyone_in.notify_all();
        everyone_in.wait_for(lock, std::chrono::seconds(10),
                             [&] { return members.size() >= size_t(team.Size()); });
      });
      EXPECT_EQ(helpers.size(), size_t(team.Size() - 1));
      std::set<int> cpus;
      for (const auto& [id, set] : helpers) {
        if (!bound) {
          EXPECT_TRUE(CPU_EQUAL(&set, &mpug::StartupProcessors()));
          continue;
        }
        ASSERT_EQ(CPU_COUNT(&set), 1);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
          if (CPU_ISSET(cpu, &set)) {
            EXPECT_TRUE(CPU_ISSET(cpu, &mpug::StartupProcessors())) << cpu;
            EXPECT_FALSE(CPU_ISSET(cpu, &one)) << "a helper on the caller's processor";
            cpus.insert(cpu);
          }
      }
      if (bound) {
        EXPECT_EQ(cpus.size(), helpers.size()) << "two helpers on one processor";
      }
    }
    cpu_set_t now;
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    EXPECT_TRUE(CPU_EQUAL(&now, &one)) << "the caller's own mask after the team";
  });
  caller.join();
  int after = 0;
  for (int wait = 0; wait < 200; ++wait) {
    ThreadMasks(after);
    if (after <= before) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LE(after, before);
}

// The way chosen for the squarings between trials is the one that timed fastest (a clock that
// charges each squaring by the way it ran): the whole team, the members among which the ninths
// share out evenly (3 of 4), or the caller alone; each way's products equal GMP's residue. Over
// four trials a way that lost widely rests in the second and the fourth, one that came close is
// timed in every one.
TEST(TransformTeam, SquaresTheFastestWayItTimed) {
  using mpug::TeamTrial;
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 5);
  const Mpz m = RandomOdd(rs, 80000);  // length 9 x 512, about the shortest the team cuts
  // The trials begin after kWarm squarings and recur every 3 kTrial + kRunLength at most, so
  // the fourth is over before the 1,750th squaring.
  Mpz e, want, got, two(2ul);
  mpz_urandomb(e.v, rs, 1750);
  mpz_setbit(e.v, 1749);
  mpz_powm(want.v, two.v, e.v, m.v);
  gmp_randclear(rs);
  mpug::TransformModulus form(m.v);
  ASSERT_EQ(form.Length(), 9u * 512);
  ASSERT_EQ(TeamTrial::EvenMembers(form.Length(), 4), 3);
  mpug::TransformTeam team(4);
  if (team.Size() < 4) GTEST_SKIP() << "needs three helper threads";
  struct Case {
    std::map<int, double> cost;  // seconds a squaring costs, by the members that run it
    int fastest;
  };
  const Case cases[] = {{{{4, 1}, {3, 2}, {1, 3}}, 4},
                        {{{4, 2}, {3, 1}, {1, 3}}, 3},
                        {{{4, 3}, {3, 2}, {1, 1}}, 1},
                        {{{4, 1}, {3, 1.1}, {1, 3}}, 4}};
  for (const Case& c : cases) {
    double clock = 0;
    TeamTrial way(form, &team, [&] { return clock; });
    std::map<int, int> squarings;  // by the members that ran them
    mp_bitcnt_t rest;
    mpz_set_ui(got.v, 0);
    mpz_setbit(got.v, mpug::ExponentTop(e.v, rest));
    mpug::TransformResidue y;
    form.Enter(y, got.v);
    for (mp_bitcnt_t bit = rest; bit-- > 0;) {
      way.Next();
      clock += c.cost.at(way.Members());
      ++squarings[way.Members()];
      form.Square(y, mpz_tstbit(e.v, bit) != 0);
    }
    form.Leave(got.v, y);
    const std::string where = "fastest " + std::to_string(c.fastest);
    EXPECT_EQ(mpz_cmp(got.v, want.v), 0) << where;
    EXPECT_GE(squarings[c.fastest], 3 * TeamTrial::kRunLength - TeamTrial::kWarm) << where;
    for (const auto& [members, cost] : c.cost) {
      if (members == c.fastest) continue;
      if (cost > TeamTrial::kWideLoss * c.cost.at(c.fastest)) {
        EXPECT_LE(squarings[members], 2 * TeamTrial::kTrial + TeamTrial::kWarm)
            << where << ", " << members;
      } else {
        EXPECT_GE(squarings[members], 4 * TeamTrial::kTrial) << where << ", " << members;
      }
    }
    EXPECT_EQ(form.Stats().redos, 0u) << where;
  }
}

}  // namespace
