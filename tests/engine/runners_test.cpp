// The worker runners: polling, the time limit, the worker's processors and each runner's result.
#include "engine/runners.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <pthread.h>
#include <sched.h>

#include <new>
#include <string>
#include <thread>

#include "engine/fermat_base2.h"
#include "engine/small_primes.h"
#include "engine/worker_task.h"

namespace {

using core::Verdict;

void SetFrom(BigInt& x, const char* digits) { mpz_set_str(x.get(), digits, 10); }

// Spins until done() holds, for 10 s at most: a runner that never lets it happen fails the test
// instead of hanging it.
template <class Done>
void SpinUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "waited 10 s in vain";
      return;
    }
    std::this_thread::yield();
  }
}

// A prime above 1,456,691 and one of about 300 digits.
void PrimeAbove(BigInt& x, unsigned long base, unsigned long exponent) {
  mpz_ui_pow_ui(x.get(), base, exponent);
  mpz_nextprime(x.get(), x.get());
}

TEST(WorkerTask, AnInstantTaskStillPollsOnce) {
  // The first poll waits until the task has ended, so a slow thread start cannot add passes.
  std::atomic<bool> ended{false};
  int hookCalls = 0;
  engine::SetPollHook([&] {
    ++hookCalls;
    SpinUntil([&] { return ended.load(); });
  });
  const long long before = engine::PollCount();
  EXPECT_TRUE(engine::RunWorkerTask([&](const std::atomic<bool>&) { ended = true; }));
  EXPECT_EQ(engine::PollCount() - before, 1);
  EXPECT_EQ(hookCalls, 1);
  engine::SetPollHook(nullptr);
}

TEST(WorkerTask, CallerKeepsPollingWhileTheTaskRuns) {
  std::atomic<int> hookCalls{0};
  engine::SetPollHook([&] { ++hookCalls; });
  const long long before = engine::PollCount();
  // The task can only end once the calling thread has polled five times.
  EXPECT_TRUE(engine::RunWorkerTask([&](const std::atomic<bool>&) {
    SpinUntil([&] { return hookCalls.load() >= 5; });
  }));
  EXPECT_GE(engine::PollCount() - before, 5);
  EXPECT_EQ(engine::PollCount() - before, hookCalls.load());
  engine::SetPollHook(nullptr);
}

TEST(WorkerTask, LimitRaisesStopAndIsCheckedBeforeDone) {
  bool sawStop = false;
  EXPECT_FALSE(engine::RunWorkerTask(
      [&](const std::atomic<bool>& stop) {
        SpinUntil([&] { return stop.load(); });
        sawStop = true;
      },
      30));
  EXPECT_TRUE(sawStop);  // the task ended by itself and was joined
  // Done at once, but the first pass already exceeds a limit of 0 ms: that counts as late.
  EXPECT_FALSE(engine::RunWorkerTask([](const std::atomic<bool>&) {}, 0));
  EXPECT_TRUE(engine::RunWorkerTask([](const std::atomic<bool>&) {}, 60000));
}

TEST(WorkerTask, WhatTheTaskThrowsIsThrownOnTheCallersThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id worker;
  EXPECT_THROW(engine::RunWorkerTask([&](const std::atomic<bool>&) {
                 worker = std::this_thread::get_id();
                 throw std::bad_alloc();
               }),
               std::bad_alloc);
  EXPECT_NE(worker, caller);
  EXPECT_TRUE(engine::RunWorkerTask([](const std::atomic<bool>&) {}));
}

TEST(WorkerTask, WorkerRunsOnEveryProcessorEvenWhenTheCallerIsPinned) {
  cpu_set_t original;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof original, &original), 0);
  int first = 0;
  while (!CPU_ISSET(first, &original)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
  int workerCpus = 0;
  engine::RunWorkerTask([&](const std::atomic<bool>&) {
    cpu_set_t mine;
    pthread_getaffinity_np(pthread_self(), sizeof mine, &mine);
    workerCpus = CPU_COUNT(&mine);
  });
  pthread_setaffinity_np(pthread_self(), sizeof original, &original);
  EXPECT_EQ(workerCpus, CPU_COUNT(&original));
}

TEST(Runners, FermatVerdicts) {
  BigInt x;
  mpz_set_ui(x.get(), 2);
  EXPECT_EQ(engine::RunFermatTest(x, 60000), Verdict::kIsComposite);  // 2^1 mod 2 = 0
  PrimeAbove(x, 10, 300);
  EXPECT_EQ(engine::RunFermatTest(x, 60000), Verdict::kCouldBePrime);
  mpz_mul_ui(x.get(), x.get(), 3);
  EXPECT_EQ(engine::RunFermatTest(x, 60000), Verdict::kIsComposite);
}

TEST(Runners, FermatStopsAtItsLimitAndLeavesTheOperandAlone) {
  BigInt x, copy;
  mpz_ui_pow_ui(x.get(), 10, 20000);
  mpz_add_ui(x.get(), x.get(), 1);  // about a minute of squarings; the limit ends it first
  mpz_set(copy.get(), x.get());
  EXPECT_EQ(engine::RunFermatTest(x, 5), Verdict::kTimeout);
  EXPECT_EQ(mpz_cmp(x.get(), copy.get()), 0);
}

// The threads of this process now.
size_t ThreadCount() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

// A stop ends the test within 50 ms of work after it is raised, however large the number: stop is
// looked at between squarings, and the set-up before the first one is short. The work is the
// worker's own processor time, so a loaded machine that preempts it cannot fail the test. The
// last case stops 200,000 digits well into its squarings, which a team of threads shares: none
// of them outlives the test (a stopped set-up's gcd may finish on its own thread for a moment).
TEST(Runners, FermatStopIsSeenWithin50MsOfWork) {
  const size_t threads = ThreadCount();
  const struct {
    unsigned long digits;
    int afterMs;
  } cases[] = {{7001, 20}, {60000, 20}, {200000, 20}, {200000, 1500}};
  for (const auto& [digits, afterMs] : cases) {
    BigInt x;
    mpz_ui_pow_ui(x.get(), 10, digits - 1);
    mpz_add_ui(x.get(), x.get(), 12345);
    std::atomic<bool> stop{false};
    Verdict verdict = Verdict::kNotDone;
    timespec ended{};
    std::thread worker([&] {
      verdict = engine::FermatBase2(x.get(), stop);
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ended);
    });
    clockid_t workerClock;
    ASSERT_EQ(pthread_getcpuclockid(worker.native_handle(), &workerClock), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    timespec raised{};
    clock_gettime(workerClock, &raised);
    stop = true;
    worker.join();
    EXPECT_EQ(verdict, Verdict::kTimeout) << digits << " digits";
    const double workMs = (ended.tv_sec - raised.tv_sec) * 1e3 + (ended.tv_nsec - raised.tv_nsec) / 1e6;
    EXPECT_LT(workMs, 50.0) << digits << " digits, stopped after " << afterMs << " ms";
  }
  // At most the threads of the start (one of those may have been ending then).
  for (int wait = 0; wait < 200 && ThreadCount() > threads; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LE(ThreadCount(), threads);
}

// A known prime of over 30,000 digits (one that timed out with GMP's arithmetic) and that prime
// times the first prime past the small-factor table: the Fermat test's verdicts, about 18 s each on
// one processor. The limit is wide so that a slow machine gives the verdict rather than a timeout.
TEST(Runners, FermatDecidesAThirtyThreeThousandDigitPrime) {
  BigInt x;
  mpz_setbit(x.get(), 110503);
  mpz_sub_ui(x.get(), x.get(), 1);  // 2^110503 - 1, 33,265 digits
  EXPECT_EQ(engine::RunFermatTest(x, 600000), Verdict::kCouldBePrime);
  mpz_mul_ui(x.get(), x.get(), 1456703);
  EXPECT_EQ(engine::RunFermatTest(x, 600000), Verdict::kIsComposite);
}

TEST(Runners, SmallFactorTest) {
  BigInt large, x;
  PrimeAbove(large, 10, 300);
  BigInt justAbove;
  mpz_set_ui(justAbove.get(), 1456691);
  mpz_nextprime(justAbove.get(), justAbove.get());  // the first prime past the product's range
  struct Case {
    const char* name;
    void (*make)(BigInt& x, const BigInt& large, const BigInt& justAbove);
    int expected;
  };
  const Case cases[] = {
      {"49", [](BigInt& x, const BigInt&, const BigInt&) { mpz_set_ui(x.get(), 49); }, 1},
      {"7 * prime above the range",
       [](BigInt& x, const BigInt&, const BigInt& p) { mpz_mul_ui(x.get(), p.get(), 7); }, 1},
      {"1456691^2", [](BigInt& x, const BigInt&, const BigInt&) { mpz_ui_pow_ui(x.get(), 1456691, 2); }, 1},
      {"7", [](BigInt& x, const BigInt&, const BigInt&) { mpz_set_ui(x.get(), 7); }, 0},
      {"77 (the gcd is the number)", [](BigInt& x, const BigInt&, const BigInt&) { mpz_set_ui(x.get(), 77); }, 0},
      {"1456691", [](BigInt& x, const BigInt&, const BigInt&) { mpz_set_ui(x.get(), 1456691); }, 0},
      {"prime above the range", [](BigInt& x, const BigInt&, const BigInt& p) { mpz_set(x.get(), p.get()); }, 0},
      {"large prime", [](BigInt& x, const BigInt& l, const BigInt&) { mpz_set(x.get(), l.get()); }, 0},
      {"2^5 3^7 * large prime",
       [](BigInt& x, const BigInt& l, const BigInt&) {
         mpz_mul_ui(x.get(), l.get(), 32 * 2187);
       },
       0},
      {"2^40 * 3 * prime above * large prime",
       [](BigInt& x, const BigInt& l, const BigInt& p) {
         mpz_mul(x.get(), l.get(), p.get());
         mpz_mul_ui(x.get(), x.get(), 3);
         mpz_mul_2exp(x.get(), x.get(), 40);
       },
       0},
  };
  for (const Case& c : cases) {
    c.make(x, large, justAbove);
    EXPECT_EQ(engine::RunSmallFactorTest(x), c.expected) << c.name;
  }
}

// The probable-prime runner needs the primality library: see prev_prime_test.cpp.
TEST(Runners, NextPrimeAndConversions) {
  BigInt x;
  SetFrom(x, "100");
  engine::RunNextPrime(x);
  EXPECT_EQ(mpz_get_ui(x.get()), 101u);

  // Short numbers convert in place, long ones on the worker: both give the same digits.
  for (const std::string& digits : {std::string("987654321987654321987654321"), std::string(12'000, '7')}) {
    engine::RunFromDigits(x, "000" + digits);
    EXPECT_EQ(engine::RunToDigits(x), digits);
  }
}

}  // namespace
