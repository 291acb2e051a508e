// The search team keeps to the processors the process was started on and has one thread per
// processor there: a child started under a two-processor mask watches its own threads. Memory
// running out on a member thread reaches the caller as std::bad_alloc, with every thread ended.
// The transform team's helpers keep to the start-up processors as well.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "mpug.h"
#include "mpug/mpz_value.h"
#include "engine/power_gmp.h"
#include "engine/processor_set.h"
#include "engine/team_or_alone.h"
#include "engine/transform_modulus.h"
#include "engine/transform_team.h"

namespace {

// The processors each live thread of this process may run on, by thread id.
std::set<std::string> ThreadMasks(int& threads) {
  std::set<std::string> masks;
  threads = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return masks;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Cpus_allowed_list:", 0) == 0) {
        masks.insert(line.substr(line.find_first_not_of(" \t", 18)));
        ++threads;
      }
  }
  closedir(dir);
  return masks;
}

// Runs a parallel search while a watcher samples the threads; returns the most seen at once
// besides the main thread and the watcher, and every mask seen.
int LargestTeam(std::set<std::string>& masks) {
  Mpz x;
  mpz_ui_pow_ui(x.v, 10, 1100);
  mpz_add_ui(x.v, x.v, 123456789);
  std::atomic<bool> done{false};
  int most = 0;
  std::thread watcher([&] {
    for (int i = 0; i < 200000 && !done.load(); ++i) {
      int threads = 0;
      for (const auto& m : ThreadMasks(threads)) masks.insert(m);
      most = std::max(most, threads - 2);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  _GMP_prev_prime(x.v);
  done = true;
  watcher.join();
  return most;
}

TEST(SearchTeam, ChildUnderTwoProcessors) {
  if (!std::getenv("MPUG_TEAM_CHILD")) GTEST_SKIP() << "runs inside the child of the test below";
  _GMP_init();
  std::set<std::string> masks;
  EXPECT_EQ(LargestTeam(masks), 2);
  mpug_set_threads(3);  // the setting still decides the team's size
  EXPECT_EQ(LargestTeam(masks), 3);
  ASSERT_EQ(masks.size(), 1u);  // every thread, the main one too, on the start-up pair
  EXPECT_EQ(*masks.begin(), std::getenv("MPUG_TEAM_CHILD"));
}

TEST(SearchTeam, KeepsToTheProcessorsOfTheStart) {
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  int pair[2], found = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu)
    if (CPU_ISSET(cpu, &mine)) pair[found++] = cpu;
  if (found < 2) GTEST_SKIP() << "needs two processors";
  cpu_set_t two;
  CPU_ZERO(&two);
  CPU_SET(pair[0], &two);
  CPU_SET(pair[1], &two);
  // The kernel writes a list: "a-b" for neighbours, "a,b" otherwise.
  const std::string expect = std::to_string(pair[0]) + (pair[1] == pair[0] + 1 ? "-" : ",") +
                             std::to_string(pair[1]);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sched_setaffinity(0, sizeof two, &two);
    setenv("MPUG_TEAM_CHILD", expect.c_str(), 1);
    execl("/proc/self/exe", "team_child", "--gtest_filter=SearchTeam.ChildUnderTwoProcessors",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (its output is above)";
}

// GMP's allocation fails on every thread but the test's own while armed, as the program's
// throwing allocator does when memory runs out.
std::thread::id g_caller;
std::atomic<bool> g_armed{false};

bool FailHere() { return g_armed.load() && std::this_thread::get_id() != g_caller; }
void* FailingAlloc(size_t n) {
  if (FailHere()) throw std::bad_alloc();
  return malloc(n);
}
void* FailingRealloc(void* p, size_t, size_t n) {
  if (FailHere()) throw std::bad_alloc();
  return realloc(p, n);
}
void PlainFree(void* p, size_t) { free(p); }

TEST(SearchTeam, MemoryRunningOutOnAMemberReachesTheCaller) {
  _GMP_init();
  void* (*alloc)(size_t);
  void* (*re)(void*, size_t, size_t);
  void (*release)(void*, size_t);
  mp_get_memory_functions(&alloc, &re, &release);
  Mpz x;
  mpz_ui_pow_ui(x.v, 10, 1100);
  const Mpz before = x;
  g_caller = std::this_thread::get_id();
  mp_set_memory_functions(FailingAlloc, FailingRealloc, PlainFree);
  mpug_set_threads(2);
  g_armed = true;
  EXPECT_THROW(_GMP_prev_prime(x.v), std::bad_alloc);
  g_armed = false;
  mpug_set_threads(0);
  mp_set_memory_functions(alloc, re, release);
  _GMP_prev_prime(x.v);  // the library still works afterwards
  EXPECT_LT(mpz_cmp(x.v, before.v), 0);
}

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
      std::map<std::thread::id, cpu_set_t> helpers;
      // Items long enough that the helpers take some of them.
      team.Run(12, [&](size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::this_thread::get_id() == self) return;
        cpu_set_t set;
        sched_getaffinity(0, sizeof set, &set);
        const std::lock_guard<std::mutex> lock(mutex);
        helpers[std::this_thread::get_id()] = set;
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
  using mpug::TeamOrAlone;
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
  ASSERT_EQ(TeamOrAlone::EvenMembers(form.Length(), 4), 3);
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
    TeamOrAlone way(form, &team, [&] { return clock; });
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
    EXPECT_GE(squarings[c.fastest], 3 * TeamOrAlone::kRunLength - TeamOrAlone::kWarm) << where;
    for (const auto& [members, cost] : c.cost) {
      if (members == c.fastest) continue;
      if (cost > TeamOrAlone::kWideLoss * c.cost.at(c.fastest)) {
        EXPECT_LE(squarings[members], 2 * TeamOrAlone::kTrial + TeamOrAlone::kWarm)
            << where << ", " << members;
      } else {
        EXPECT_GE(squarings[members], 4 * TeamOrAlone::kTrial) << where << ", " << members;
      }
    }
    EXPECT_EQ(form.Stats().redos, 0u) << where;
  }
}

}  // namespace
