// The priority request stays in the ordinary class and pins nothing: later threads may use every processor.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

#include <thread>

#include "platform/scheduling.h"

namespace {

TEST(Scheduling, RaisesAtMostTheNiceValueAndKeepsPolicyAndAffinity) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  const int niceBefore = getpriority(PRIO_PROCESS, 0);

  prio::RequestHighPriority();

  EXPECT_LE(getpriority(PRIO_PROCESS, 0), niceBefore);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
  cpu_set_t after;
  ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
  EXPECT_TRUE(CPU_EQUAL(&before, &after));

  // A thread created afterwards inherits an ordinary policy and the whole processor set.
  int policy = -1;
  cpu_set_t worker;
  std::thread([&] {
    policy = sched_getscheduler(0);
    sched_getaffinity(0, sizeof worker, &worker);
  }).join();
  EXPECT_EQ(policy, SCHED_OTHER);
  EXPECT_TRUE(CPU_EQUAL(&before, &worker));
}

}  // namespace
