// Whether the team or the calling thread alone squares faster changes with the machine's other
// work (a member the system holds back holds up every step), and a team whose members outnumber
// the transform's parts by a few may lose to fewer members that take whole parts: each way is
// timed over a block of squarings now and then and the fastest runs until the next trial.
#include "team_trial.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace mpug {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int TeamTrial::EvenMembers(size_t length, int members) {
  const int parts = int(TransformPlan::Parts(length));
  for (int count = std::min(members - 1, parts); count >= 2; --count)
    if (parts % count == 0) return count;
  return 0;
}

TeamTrial::TeamTrial(TransformModulus& form, TransformTeam* team, Clock now)
    : form_(form), team_(team), now_(now ? std::move(now) : Clock(SteadySeconds)) {
  if (!team_) return;
  ways_[way_count_++] = team_->Size();
  if (const int even = EvenMembers(form_.Length(), team_->Size())) ways_[way_count_++] = even;
  ways_[way_count_++] = 1;
  Use(ways_[0]);
  since_ = now_();
}

void TeamTrial::Use(int members) {
  current_ = members;
  if (members > 1) team_->SetMembers(members);
  form_.SetTeam(members > 1 ? team_ : nullptr);
}

void TeamTrial::Next() {
  if (!team_) return;
  if (warm_ > 0) {  // the team's first squarings start its threads and caches: not timed
    if (--warm_ == 0) since_ = now_();
    return;
  }
  if (++done_ < (trial_ == way_count_ ? kRunLength : kTrial)) return;
  const double now = now_();
  const double took = now - since_;
  since_ = now;
  done_ = 0;
  if (trial_ < way_count_) {
    took_[trial_] = took;
    trial_ = NextTrial(trial_ + 1);
  } else {  // the next trial
    trial_ = NextTrial(0);
  }
  if (trial_ < way_count_) {
    Use(ways_[trial_]);
    return;
  }
  const int best = int(std::min_element(took_, took_ + way_count_) - took_);
  for (int w = 0; w < way_count_; ++w) {
    if (w == best || std::isinf(took_[w])) continue;
    backoff_[w] = took_[w] > kWideLoss * took_[best]
                      ? std::max(1, std::min(2 * backoff_[w], kMostRest))
                      : 0;
    rest_[w] = backoff_[w];
  }
  Use(ways_[best]);
}

int TeamTrial::NextTrial(int from) {
  for (int w = from; w < way_count_; ++w) {
    if (rest_[w] == 0) return w;
    --rest_[w];
    took_[w] = std::numeric_limits<double>::infinity();
  }
  return way_count_;
}

}  // namespace mpug
