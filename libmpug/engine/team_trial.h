// Chooses, while a number is being squared, how many threads share its transforms: the whole
// team, fewer members where the transform's parts share out evenly among fewer, or the calling
// thread alone, by timing blocks of squarings each way now and then.
#pragma once

#include <functional>

#include "transform_modulus.h"
#include "transform_team.h"

namespace mpug {

class TeamTrial {
 public:
  static constexpr int kTrial = 16, kRunLength = 512, kWarm = 4;  // squarings (kWarm - 1 untimed)
  // A way that took this much longer than the fastest rests for 1, then 2, 4, up to kMostRest
  // trials while it keeps losing so (the trials cost most on a quiet machine, where the same
  // way wins every time); one that came close is timed in every trial.
  static constexpr double kWideLoss = 1.25;
  static constexpr int kMostRest = 8;

  // Seconds on a steady clock; tests give their own.
  using Clock = std::function<double()>;
  // The form squares with the team (may be null: always alone) from the first squaring on.
  TeamTrial(TransformModulus& form, TransformTeam* team, Clock now = {});

  // Before each squaring.
  void Next();
  // The threads that square now (1: the caller alone).
  int Members() const { return current_; }

  // The largest count of members below `members` (and at least 2) among which a transform of
  // this length shares out by whole parts; 0 if there is none.
  static int EvenMembers(size_t length, int members);

 private:
  void Use(int members);
  // The first way from `from` on that this trial times; the ones resting are passed over.
  int NextTrial(int from);

  TransformModulus& form_;
  TransformTeam* const team_;
  Clock now_;
  int ways_[3] = {1, 1, 1};  // the counts of members tried in turn
  int way_count_ = 0;
  double took_[3] = {0, 0, 0};  // this trial's times; infinite for a way resting
  int rest_[3] = {0, 0, 0};      // trials each way still rests
  int backoff_[3] = {0, 0, 0};   // the rest it took after its last wide loss
  int trial_ = 0;  // the way being timed; way_count_ while the fastest runs
  int current_ = 1;
  int warm_ = kWarm;
  int done_ = 0;  // squarings of this phase so far (the first timed one is already under way)
  double since_ = 0;
};

}  // namespace mpug
