// Memory running out inside a command, under an address-space limit of this test's own: the command
// ends with its message, the number in memory and the list stay, and the program goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "engine/bigint.h"
#include "engine/engine_setup.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "support/window_suite.h"

namespace {

namespace fs = std::filesystem;

// The process's address space now, in bytes.
int64_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmSize:") {
      int64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

// Qt's painting hands parts of large image conversions to its global thread pool, whose threads
// start on first use. One that would start under the limit cannot, and the part it was given never
// runs, so the window waits for it forever. Every pool thread is started here, before any limit,
// and kept.
void StartQtPoolThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int threads = pool->maxThreadCount();
  // Each task holds its thread until all have started, so every one gets a thread of its own.
  // (waitForDone would end the threads.)
  QSemaphore started, release, finished;
  for (int i = 0; i < threads; ++i)
    pool->start([&] {
      started.release();
      release.acquire();
      finished.release();
    });
  started.acquire(threads);
  release.release(threads);
  finished.acquire(threads);
}

// Limits the address space to what is in use plus `headroom` for one test; restored after it.
class MemoryLimit {
 public:
  explicit MemoryLimit(int64_t headroom) {
    StartQtPoolThreads();
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(AddressSpace() + headroom);
    ok_ = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~MemoryLimit() { setrlimit(RLIMIT_AS, &saved_); }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  bool ok_ = false;
};

constexpr char kFolderPrefix[] = "qz_memory_";

class OutOfMemory : public harness::WindowSuite<kFolderPrefix> {
 protected:
  void SetUp() override {
    harness::ResetDialogs();
    // A number in memory, verified through the window, and a list to keep.
    ctl::SetText(ctl::kYourNumber, "");
    harness::Type(ctl::kYourNumber, "1000003");
    harness::Click(ctl::kCheck);
    ASSERT_EQ(engine::NumberInMemory, "1000003");
    results::Append("line before the command");
  }

  static void ExpectMemoryMessageAndNothingLost(const std::vector<std::string>& before) {
    const auto& seen = harness::Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().caption, "Problem!");
    EXPECT_EQ(seen.back().text,
              "Memory ran out; the command was ended.\r\rThe number in memory and the results list "
              "are as they were before it.");
    EXPECT_EQ(engine::NumberInMemory, "1000003");
    EXPECT_EQ(engine::DigitCount, 7);
    EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "1000003");
    EXPECT_EQ(harness::Lines(), before);
    for (int id : {ctl::kStartGeneration, ctl::kExit, ctl::kCheck, ctl::kIsPrime})
      EXPECT_TRUE(ctl::Enabled(id)) << id;
    EXPECT_FALSE(ctl::Enabled(ctl::kStop));
  }
};

TEST_F(OutOfMemory, GenerationOfTheLargestNumberEndsWithAMessageAndTheProgramGoesOn) {
  ctl::SetText(ctl::kTotalDigits, "");
  harness::Type(ctl::kTotalDigits, "78000000");
  const std::vector<std::string> before = harness::Lines();
  // 78,000,000 digits need about 600 MB more (the candidate's text, GMP's conversion, the tests).
  MemoryLimit limit(int64_t{200} << 20);
  ASSERT_TRUE(limit.ok());
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kStartGeneration);
  ExpectMemoryMessageAndNothingLost(before);

  // Still under the limit, the next command runs as usual.
  harness::Click(ctl::kIsPrime);
  const auto after = harness::Lines();
  ASSERT_GT(after.size(), before.size());
  EXPECT_NE(std::find(after.begin() + static_cast<long>(before.size()), after.end(), "Number >>> 1000003"),
            after.end());
}

TEST_F(OutOfMemory, VerificationOfALongNumberEndsWithAMessageAndKeepsIt) {
  // Its announcing line is added before the conversion runs out of memory, and goes again.
  const std::string number(20'000'000, '7');
  engine::NumberInMemory = number;
  engine::DigitCount = static_cast<int64_t>(number.size());
  const std::vector<std::string> before = harness::Lines();
  {
    // Too little for the conversion of 20,000,000 digits (no copy of the number is kept for it).
    MemoryLimit limit(int64_t{16} << 20);
    ASSERT_TRUE(limit.ok());
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kIsPrime);
  }
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].text.rfind("Memory ran out", 0), 0u);
  EXPECT_TRUE(engine::NumberInMemory == number);
  EXPECT_EQ(harness::Lines(), before);
  EXPECT_TRUE(ctl::Enabled(ctl::kIsPrime));
}

TEST_F(OutOfMemory, VerificationOfTheClipboardEndsWithAMessageAndPutsTheNumberBeforeBack) {
  // The clipboard's number replaces the one in memory before its conversion runs out of memory.
  clip::SetText(std::string(20'000'000, '7'));
  const std::vector<std::string> before = harness::Lines();
  {
    // Room for the clipboard's text, too little for its conversion.
    MemoryLimit limit(int64_t{48} << 20);
    ASSERT_TRUE(limit.ok());
    harness::Answer(dlg::Answer::Yes);
    harness::Answer(dlg::Answer::Ok);
    // The window polls while the conversion runs: it must have seen the clipboard's number.
    static bool replaced = false;
    engine::SetPollHook([] {
      replaced |= engine::NumberInMemory.size() == 20'000'000;
      cmd::DrainEvents();
    });
    harness::Click(ctl::kVerifyClipboard);
    engine::SetPollHook(cmd::DrainEvents);
    EXPECT_TRUE(replaced) << "memory ran out before the clipboard's number replaced the one in memory";
  }
  ExpectMemoryMessageAndNothingLost(before);
}

TEST(OutOfMemoryOnTheWorker, GmpAllocationFailsByThrowingToTheCaller) {
  BigInt x;
  mpz_set_ui(x.get(), 12345);
  {
    MemoryLimit limit(int64_t{200} << 20);
    ASSERT_TRUE(limit.ok());
    // 2 GB of limbs: GMP's own allocator would end the process here.
    EXPECT_THROW(engine::RunWorkerTask([&](const std::atomic<bool>&) { mpz_realloc2(x.get(), mp_bitcnt_t{1} << 34); }),
                 std::bad_alloc);
  }
  // A failed reallocation leaves the integer as it was.
  EXPECT_EQ(mpz_get_ui(x.get()), 12345u);
}

}  // namespace
