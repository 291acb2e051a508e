// Whether the team or the calling thread alone squares faster changes with the machine's other
// work (a member the system holds back holds up every step), and a team whose members outnumber
// the transform's parts by a few may lose to fewer members that take whole parts: each way is
// timed over a block of squarings now and then and the fastest runs until the next trial.
#include "team_or_alone.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace mpug {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int TeamOrAlone::EvenMembers(size_t length, int members) {
  const int parts = int(TransformModulus::Parts(length));
  for (int count = std::min(members - 1, parts); count >= 2; --count)
    if (parts % count == 0) return count;
  return 0;
}

TeamOrAlone::TeamOrAlone(TransformModulus& form, TransformTeam* team, Clock now)
    : form_(form), team_(team), now_(now ? std::move(now) : Clock(SteadySeconds)) {
  if (!team_) return;
  ways_[way_count_++] = team_->Size();
  if (const int even = EvenMembers(form_.Length(), team_->Size())) ways_[way_count_++] = even;
  ways_[way_count_++] = 1;
  Use(ways_[0]);
  since_ = now_();
}

void TeamOrAlone::Use(int members) {
  current_ = members;
  if (members > 1) team_->SetMembers(members);
  form_.SetTeam(members > 1 ? team_ : nullptr);
}

void TeamOrAlone::Next() {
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
  if (trial_ == way_count_) {  // the next trial
    trial_ = 0;
    Use(ways_[0]);
    return;
  }
  took_[trial_] = took;
  if (++trial_ < way_count_) {
    Use(ways_[trial_]);
    return;
  }
  Use(ways_[std::min_element(took_, took_ + way_count_) - took_]);
}

}  // namespace mpug
