// The search workers keep to the processors the process was started on and there are as many as
// processors there: a child started under a two-processor mask watches its own threads. Memory
// running out on a worker thread reaches the caller as std::bad_alloc, with every thread ended.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "mpug.h"
#include "mpug/mpz_value.h"
#include "mpug/thread_masks.h"

namespace {

// Runs a parallel search while a watcher samples the threads; returns the most seen at once
// besides the main thread and the watcher, and every mask seen.
int MostWorkers(std::set<std::string>& masks) {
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

TEST(SearchWorkers, ChildUnderTwoProcessors) {
  if (!std::getenv("MPUG_WORKERS_CHILD"))
    GTEST_SKIP() << "runs inside the child of the test below";
  _GMP_init();
  std::set<std::string> masks;
  EXPECT_EQ(MostWorkers(masks), 2);
  mpug_set_threads(3);  // the setting still decides how many workers
  EXPECT_EQ(MostWorkers(masks), 3);
  ASSERT_EQ(masks.size(), 1u);  // every thread, the main one too, on the start-up pair
  EXPECT_EQ(*masks.begin(), std::getenv("MPUG_WORKERS_CHILD"));
}

TEST(SearchWorkers, KeepsToTheProcessorsOfTheStart) {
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
    setenv("MPUG_WORKERS_CHILD", expect.c_str(), 1);
    execl("/proc/self/exe", "workers_child",
          "--gtest_filter=SearchWorkers.ChildUnderTwoProcessors", static_cast<char*>(nullptr));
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

TEST(SearchWorkers, MemoryRunningOutOnAMemberReachesTheCaller) {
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

}  // namespace
