// The Montgomery product of transform_modulus.cpp with every step cut into items for a team of
// threads: the transforms by parts, the carries by runs of digits with a short settling step.
#include <algorithm>

#include "transform_modulus.h"

namespace mpug {

namespace {

// Items per member and step: enough that a member the system holds back leaves little behind,
// few enough that taking them costs little.
constexpr size_t kItemsPerMember = 2;

// How a transform of length n = parts m (m a power of two, m = segs seg) is cut. Index
// p m + k seg + c is in part p, segment k, column c. The weights, the radix-3/5 pass and the
// passes that pair elements farther apart than seg go by bands of `band` columns (every part
// and segment of them); the rest of the transform, whole segments at a time.
struct Cut {
  size_t parts, m, segs, seg, band;
};

Cut CutFor(size_t n, size_t members) {
  Cut c{};
  c.parts = n % 3 == 0 ? 3 : n % 5 == 0 ? 5 : 1;
  c.m = n / c.parts;
  const size_t target = kItemsPerMember * members;
  c.segs = 2;
  while (c.parts * c.segs < target && c.m / (2 * c.segs) >= 64) c.segs *= 2;
  c.seg = c.m / c.segs;
  c.band = c.seg;
  while (c.seg / c.band < target && c.band > 8) c.band /= 2;
  return c;
}

// The shortest transform a team still cuts: the short one's power-of-two parts hold 256.
constexpr size_t kTeamMinPart = 256;

}  // namespace

bool TransformModulus::TeamFits() const {
  return team_ && team_->Size() > 1 && CutFor(length_ / 2, 1).m >= kTeamMinPart;
}

double TransformModulus::ConvolveTeam(size_t n, const double* a, const double* a_hi,
                                      const double* b, const double* b_hi, const double* pre_re,
                                      const double* pre_im, double scale, double* lo, double* hi,
                                      const std::function<void(size_t, size_t)>& finish) {
  const bool longer = n == length_;
  const double* w_re = (longer ? wl_re_ : ws_re_).data();
  const double* w_im = (longer ? wl_im_ : ws_im_).data();
  const double* wi_re = (longer ? wli_re_ : wsi_re_).data();
  const double* wi_im = (longer ? wli_im_ : wsi_im_).data();
  const double* r3 = (longer ? r3_long_ : r3_short_).data();
  const double* r5 = (longer ? r5_long_ : r5_short_).data();
  const double* tr = tw_re_.data();
  const double* ti = tw_im_.data();
  const Cut c = CutFor(n, size_t(team_->Size()));
  const size_t m = c.m, bands = c.seg / c.band;
  double* const xr[2] = {re_.data(), re2_.data()};
  double* const xi[2] = {im_.data(), im2_.data()};
  const double* const in[2] = {a, b};
  const double* const in_hi[2] = {a_hi, b_hi};
  const int inputs = b ? 2 : 1;
  if (team_worst_.size() < bands) team_worst_.resize(bands);

  // A band: the weights, the radix-3/5 pass, then the passes of half-size m/2 down to seg,
  // which pair elements of one column.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = item * c.band;
    for (int k = 0; k < inputs; ++k) {
      for (size_t at = c0; at < n; at += c.seg)
        k_.pack(xr[k] + at, xi[k] + at, in[k] + at, in_hi[k] ? in_hi[k] + at : nullptr,
                w_re + at, w_im + at, c.band);
      for (size_t j0 = c0; j0 < m && c.parts > 1; j0 += c.seg) {
        if (c.parts == 3)
          k_.forward3(xr[k] + j0, xi[k] + j0, m, c.band, r3 + j0, r3 + m + j0, r3 + 2 * m + j0,
                      r3 + 3 * m + j0);
        else
          k_.forward5_part(xr[k] + j0, xi[k] + j0, m, c.band, r5 + j0);
      }
      for (size_t base = c0; base < n; base += m)
        for (size_t h = m / 2; h >= c.seg; h /= 2)
          for (size_t s = 0; s < m; s += 2 * h)
            for (size_t kk = 0; kk < h; kk += c.seg)
              k_.forward_pairs(xr[k] + base + s + kk, xi[k] + base + s + kk, h,
                               tr + h + kk + c0, ti + h + kk + c0, c.band);
    }
  });
  // Each segment whole: the rest of the transform, the pointwise step and the inverse's start.
  team_->Run(c.parts * c.segs, [&](size_t item) {
    const size_t at = item * c.seg;
    if (k_.cycle) {
      if (b) k_.forward(re2_.data() + at, im2_.data() + at, c.seg, tr, ti);
      const double* f_re = b ? re2_.data() + at : pre_re ? pre_re + at : nullptr;
      const double* f_im = b ? im2_.data() + at : pre_re ? pre_im + at : nullptr;
      k_.cycle(re_.data() + at, im_.data() + at, c.seg, tr, ti, f_re, f_im, scale);
      return;
    }
    for (int k = 0; k < inputs; ++k) k_.forward(xr[k] + at, xi[k] + at, c.seg, tr, ti);
    if (b)
      k_.multiply(re_.data() + at, im_.data() + at, re2_.data() + at, im2_.data() + at, c.seg);
    else if (pre_re)
      k_.multiply(re_.data() + at, im_.data() + at, pre_re + at, pre_im + at, c.seg);
    else
      k_.square(re_.data() + at, im_.data() + at, c.seg, scale);
    k_.inverse(re_.data() + at, im_.data() + at, c.seg, tr, ti);
  });
  // A band again: the inverse passes from seg up, the inverse radix-3/5 pass, the inverse
  // weights and rounding, and the caller's finish of each run of the band.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = item * c.band;
    double* const re = re_.data();
    double* const im = im_.data();
    for (size_t base = c0; base < n; base += m)
      for (size_t h = c.seg; h < m; h *= 2)
        for (size_t s = 0; s < m; s += 2 * h)
          for (size_t kk = 0; kk < h; kk += c.seg)
            k_.inverse_pairs(re + base + s + kk, im + base + s + kk, h, tr + h + kk + c0,
                             ti + h + kk + c0, c.band);
    for (size_t j0 = c0; j0 < m && c.parts > 1; j0 += c.seg) {
      if (c.parts == 3)
        k_.inverse3(re + j0, im + j0, m, c.band, r3 + j0, r3 + m + j0, r3 + 2 * m + j0,
                    r3 + 3 * m + j0);
      else
        k_.inverse5_part(re + j0, im + j0, m, c.band, r5 + j0);
    }
    double worst = 0;
    for (size_t at = c0; at < n; at += c.seg) {
      worst = std::max(worst, k_.unpack(re + at, im + at, lo + at, hi + at, wi_re + at,
                                        wi_im + at, c.band));
      finish(at, c.band);
    }
    team_worst_[item] = worst;
  });
  double most = 0;
  for (size_t i = 0; i < bands; ++i) most = std::max(most, team_worst_[i]);
  return most;
}

int64_t TransformModulus::SettleRunsTeam(double* digits, const int64_t* carry, size_t runs,
                                         size_t count, int64_t first, std::atomic<bool>* differ,
                                         const double* other) {
  const size_t groups = std::min(runs, kItemsPerMember * size_t(team_->Size()));
  const size_t per = (runs + groups - 1) / groups;
  if (team_spill_.size() < groups) team_spill_.resize(groups);
  team_->Run(groups, [&](size_t g) {
    const size_t i0 = g * per, i1 = std::min(runs, i0 + per), end = i1 * count;
    int64_t spill = 0;
    for (size_t i = i0; i < i1; ++i)
      spill += Propagate(digits, i * count, end, i == 0 ? first : carry[i - 1]);
    team_spill_[g] = spill;
    if (differ && !spill)
      for (size_t j = i0 * count; j < end; ++j)
        if (digits[j] != other[j]) {
          differ->store(true, std::memory_order_relaxed);
          break;
        }
  });
  // What ran past the end of a group (rare) goes on from there, in order.
  int64_t top = 0;
  for (size_t g = 0; g * per < runs; ++g)
    if (team_spill_[g] != 0) {
      top += Propagate(digits, std::min(runs, (g + 1) * per) * count, runs * count, team_spill_[g]);
      if (differ) differ->store(true, std::memory_order_relaxed);  // compared again by the caller
    }
  return top;
}

void TransformModulus::ProductTeam(TransformResidue& out, const TransformResidue& a,
                                   const TransformResidue* b, double scale) {
  const size_t L = length_, h = L / 2, members = size_t(team_->Size());
  const size_t run_long = CutFor(L, members).band, run_short = CutFor(h, members).band;
  if (team_carry_.size() < L / std::min(run_long, run_short)) {
    team_carry_.resize(L / std::min(run_long, run_short));
    team_carry2_.resize(team_carry_.size());
  }
  int64_t* const carry = team_carry_.data();
  int64_t* const carry2 = team_carry2_.data();
  // y = a b (times scale): lo_ and hi_ its halves, r_ = y mod R carried run by run.
  double worst = ConvolveTeam(L, a.data(), nullptr, b ? b->data() : nullptr, nullptr, nullptr,
                              nullptr, scale, lo_.data(), hi_.data(), [&](size_t at, size_t n) {
                                for (size_t j = at; j < at + n; ++j) r_[j] = lo_[j] - hi_[j];
                                carry[at / n] = CarryRange(&r_[at], n, &scratch_[at]);
                              });
  size_t runs = L / run_long;
  Wrap(r_.data(), SettleRunsTeam(r_.data(), carry, runs, run_long, -carry[runs - 1]));
  // q = -y / N mod R by the short transform.
  worst = std::max(worst, ConvolveTeam(h, r_.data(), r_.data() + h, nullptr, nullptr,
                                       ni_re_.data(), ni_im_.data(), 1.0, q_.data(),
                                       q_.data() + h, [&](size_t at, size_t n) {
                                         carry[at / n] = CarryRange(&q_[at], n, &scratch_[at]);
                                         carry[(h + at) / n] =
                                             CarryRange(&q_[h + at], n, &scratch_[h + at]);
                                       }));
  runs = L / run_short;
  Wrap(q_.data(), SettleRunsTeam(q_.data(), carry, runs, run_short, -carry[runs - 1]));
  // y + q N = H R: both halves carried run by run, the low one's top into the high one.
  worst = std::max(worst, ConvolveTeam(L, q_.data(), nullptr, nullptr, nullptr, n_re_.data(),
                                       n_im_.data(), 1.0, r_.data(), q_.data(),
                                       [&](size_t at, size_t n) {
                                         for (size_t j = at; j < at + n; ++j) {
                                           lo_[j] += r_[j];
                                           hi_[j] += q_[j];
                                         }
                                         carry[at / n] = CarryRange(&lo_[at], n, &scratch_[at]);
                                         carry2[at / n] = CarryRange(&hi_[at], n, &scratch_[at]);
                                       }));
  runs = L / run_long;
  const int64_t lo_top = SettleRunsTeam(lo_.data(), carry, runs, run_long, 0);
  std::atomic<bool> differ{false};
  int64_t top = carry2[runs - 1] + SettleRunsTeam(hi_.data(), carry2, runs, run_long,
                                                  carry[runs - 1], &differ, lo_.data());
  // The high half must repeat the low half (see Product).
  bool repeated;
  if (lo_top != 0 || differ.load(std::memory_order_relaxed)) {
    top += Propagate(hi_.data(), 0, L, lo_top);
    repeated = top == 0 && std::equal(lo_.begin(), lo_.end(), hi_.begin());
  } else {
    repeated = top == 0;
  }
  Conclude(out, a, b, scale, repeated, worst);
}

}  // namespace mpug
