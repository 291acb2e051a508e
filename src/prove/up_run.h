// The up-run: for each step of the down-run, the curve with the chosen order and a point on it,
// which make the certificate's link [n, t, s, a, [x, y]]. The steps are independent and share out
// over the workers; each one's result is the same whichever thread makes it.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "prove/certificate.h"
#include "prove/down_run.h"
#include "prove/workers.h"

namespace prove {

enum class UpResult { kDone, kStopped, kComposite };

// The up-run beside the down-run: each step is handed over as soon as it is found and made by a
// team of its own, so the largest steps (found first) are done while the down-run goes on.
class UpRun {
 public:
  // threads = 0: no team; every link is made in Finish.
  UpRun(int threads, std::function<bool()> stop);
  ~UpRun();
  UpRun(const UpRun&) = delete;
  UpRun& operator=(const UpRun&) = delete;

  void Add(const DownStep& step);
  // links[i] for chain[i] (a link made for a step the down-run later took back is not used);
  // progress(done) as links are finished, one call at a time.
  UpResult Finish(const std::vector<DownStep>& chain, const std::function<void(size_t done)>& progress,
                  std::vector<EcppStep>& links);

 private:
  struct Job {
    DownStep step;
    EcppStep link;
    int state = 0;  // 0 waiting, 1 being made, 2 made, 3 failed
  };
  void Loop();
  bool RunOne(std::unique_lock<std::mutex>& lock);

  std::function<bool()> stop_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

// One step alone (for the tests): false when n turned out composite or stop said yes.
bool MakeLink(const DownStep& step, const std::function<bool()>& stop, EcppStep& link);

}  // namespace prove
