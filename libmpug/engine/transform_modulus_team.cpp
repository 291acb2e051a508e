// The Montgomery product of transform_modulus.cpp with every step cut into items for a team of
// threads: the transforms by parts, the carries by runs of digits with a short settling step.
#include <algorithm>
#include <vector>

#if MPUG_X86
#include <emmintrin.h>
#endif

#include "transform_modulus.h"

namespace mpug {

namespace {

// Items per member and step. Each member takes the same items in every step (see
// TransformTeam::Run), so one each is as even as more, and fewer, larger items cost less to
// take (measured at 100,000 and 200,000 digits on 10 processors: one each beat two by 2-8 %).
constexpr size_t kItemsPerMember = 1;

// How a transform of length n = parts m (m a power of two, m = segs seg) is cut. Index
// p m + k seg + c is in part p, segment k, column c. The weights, the radix-3/5 pass and the
// passes that pair elements farther apart than seg go by `bands` bands of columns (every part
// and segment of them); the rest of the transform, whole segments at a time.
struct Cut {
  size_t parts, m, segs, seg, bands;
  // Band i holds the columns from Col(i) to Col(i + 1), the bands as even as their grain
  // allows, so that no member has much more to do than another. The grain suits the vector
  // kernels: 4 columns, and 32 for bands that may reach 512 (the radix-5 pass then goes by
  // copies of 32 columns).
  size_t Grain() const { return seg / bands >= 256 ? 32 : 4; }
  size_t Col(size_t i) const { return i * seg / bands / Grain() * Grain(); }
  size_t Width(size_t i) const { return Col(i + 1) - Col(i); }
  size_t Widest() const { return seg / bands + Grain(); }
  // The runs of digits a band step writes, in the order of the digits: run r is row r / bands
  // of band r % bands.
  size_t Runs() const { return parts * segs * bands; }
  size_t RunStart(size_t r) const { return r / bands * seg + Col(r % bands); }
};

Cut CutFor(size_t n, size_t members) {
  Cut c{};
  c.parts = TransformPlan::Parts(n);
  c.m = n / c.parts;
  // Segments: about one for every two members, since every segment more costs a pass over
  // the bands and narrows their rows; whole parts where they share out evenly among the members
  // (docs/engine.md).
  c.segs = c.parts % members == 0 ? 1 : 2;
  while (2 * c.parts * c.segs < members && c.m / (2 * c.segs) >= 64) c.segs *= 2;
  c.seg = c.m / c.segs;
  c.bands = std::max<size_t>(1, std::min(kItemsPerMember * members, c.seg / 8));
  return c;
}

// What members write side by side (a carry per run of digits, a figure per item) lies this
// many entries apart: one cache line each, so that they do not take the line from each other.
constexpr size_t kApart = 8;

// Writes a band's rows back for the members that take whole segments next: past this member's
// caches (a line another processor must fetch from a cache costs more than one from memory on
// the machines measured), then a fence (StreamFence), so the step's end orders them before the
// next reads. A build without the x86 parts copies them, and the step's end orders the copies.
void StreamOut(const double* from, size_t n, double* to) {
  size_t i = 0;
#if MPUG_X86
  if (reinterpret_cast<uintptr_t>(to) % 16 == 0)
    for (; i + 2 <= n; i += 2) _mm_stream_pd(to + i, _mm_loadu_pd(from + i));
#endif
  std::copy(from + i, from + n, to + i);
}

inline void StreamFence() {
#if MPUG_X86
  _mm_sfence();
#endif
}

// The shortest transform a team still cuts: the short one's power-of-two parts hold 256.
constexpr size_t kTeamMinPart = 256;

// A band is worked on in a copy: in place its rows lie a power of two apart and fall into the
// same few cache sets. In the copy the parts of one segment follow each other (row p segs + s
// of the transform at At(row)), so that the radix-3/5 pass of a segment is the table's own pass
// over a length parts band, with the powers of W^j it computes.
struct Bands {
  const TransformKernels& k;
  Cut c;
  const double *r3, *r5, *tr, *ti, *rin;

  size_t Rows() const { return c.parts * c.segs; }
  // Where the copy of a band w wide holds a row.
  size_t At(size_t row, size_t w) const { return (row % c.segs * c.parts + row / c.segs) * w; }
  // The radix-3/5 pass of the band of w columns from c0.
  void Radix(double* lr, double* li, size_t c0, size_t w, bool forward) const {
    const size_t m = c.m, run = c.parts * w;
    if (c.parts == 1) return;
    if (c.parts == 3) {
      for (size_t s = 0; s < c.segs; ++s) {
        const size_t j0 = s * c.seg + c0;
        (forward ? k.core.forward3 : k.core.inverse3)(lr + s * run, li + s * run, w, w,
                                             r3 + j0, r3 + m + j0, r3 + 2 * m + j0,
                                             r3 + 3 * m + j0);
      }
      return;
    }
    // The radix-5 passes' twiddles, copied for the band.
    thread_local std::vector<double> lw;
    if (c.parts == 9 || c.parts == 15) {
      // The outer radix-a pass over rows p, p + b, p + 2b ... (b = parts / a, its W^j at j =
      // p m + the column, p < b), the inner radix-b one over each b rows in a row; the inverse
      // the other way round. A radix-5 pass takes its twiddles copied for the band (row r of
      // them at r stride + the pass's first row's offset).
      const size_t a = TransformPlan::OuterRadix(c.parts * m), b = c.parts / a;
      lw.resize(8 * b * w);
      auto pass = [&](size_t radix, double* pr, double* pi, size_t stride, const double* table,
                      size_t table_m, size_t j, size_t offset) {
        if (radix == 3) {
          (forward ? k.core.forward3 : k.core.inverse3)(
              pr, pi, stride, w, table + j, table + table_m + j, table + 2 * table_m + j,
              table + 3 * table_m + j);
          return;
        }
        for (size_t r = 0; r < 8; ++r)
          std::copy_n(table + r * table_m + j, w, lw.data() + r * stride + offset);
        (forward ? k.core.forward5_part : k.core.inverse5_part)(pr, pi, stride, w,
                                                                lw.data() + offset);
      };
      const double* outer_table = a == 5 ? r5 : r3;
      for (size_t s = 0; s < c.segs; ++s) {
        const size_t j0 = s * c.seg + c0;
        double* sr = lr + s * run;
        double* si = li + s * run;
        auto outer = [&] {
          for (size_t p = 0; p < b; ++p)
            pass(a, sr + p * w, si + p * w, b * w, outer_table, b * m, p * m + j0, p * w);
        };
        auto inner = [&] {
          for (size_t q = 0; q < a; ++q)
            pass(b, sr + b * q * w, si + b * q * w, w, rin, m, j0, 0);
        };
        if (forward) {
          outer();
          inner();
        } else {
          inner();
          outer();
        }
      }
      return;
    }
    // The radix-5 twiddles of each segment's columns, row r at r w.
    lw.resize(8 * w);
    for (size_t s = 0; s < c.segs; ++s) {
      for (size_t r = 0; r < 8; ++r)
        std::copy_n(r5 + r * m + s * c.seg + c0, w, lw.data() + r * w);
      (forward ? k.core.forward5 : k.core.inverse5)(lr + s * run, li + s * run, w, lw.data());
    }
  }
  // The passes of half-size h = seg .. m/2 pair rows s and s + h / seg of one part.
  void Columns(double* lr, double* li, size_t c0, size_t w, bool forward) const {
    auto pass = [&](size_t p, size_t hr) {
      const size_t h = hr * c.seg;
      for (size_t s0 = 0; s0 < c.segs; s0 += 2 * hr)
        for (size_t kk = 0; kk < hr; ++kk) {
          const size_t at = At(p * c.segs + s0 + kk, w);
          (forward ? k.core.forward_pairs : k.core.inverse_pairs)(
              lr + at, li + at, hr * c.parts * w, tr + h + kk * c.seg + c0,
              ti + h + kk * c.seg + c0, w);
        }
    };
    for (size_t p = 0; p < c.parts; ++p)
      if (forward)
        for (size_t hr = c.segs / 2; hr >= 1; hr /= 2) pass(p, hr);
      else
        for (size_t hr = 1; hr < c.segs; hr *= 2) pass(p, hr);
  }
  // This member's copy of a band.
  void Local(double*& lr, double*& li) const {
    thread_local std::vector<double> local_re, local_im;
    local_re.resize(Rows() * c.Widest());
    local_im.resize(Rows() * c.Widest());
    lr = local_re.data();
    li = local_im.data();
  }
};

}  // namespace

bool TransformModulus::TeamFits() const {
  return team_ && team_->Members() > 1 && CutFor(Length() / 2, 1).m >= kTeamMinPart;
}

double TransformModulus::ConvolveTeam(size_t n, const double* a, const double* a_hi,
                                      const double* b, const double* b_hi, const double* pre_re,
                                      const double* pre_im, double scale, double* lo, double* hi,
                                      const RunFinish& finish) {
  const TransformPlan::Tables t = plan_.For(n);
  const double* w_re = t.w_re;
  const double* w_im = t.w_im;
  const double* wi_re = t.wi_re;
  const double* wi_im = t.wi_im;
  const double* tr = plan_.TwRe();
  const double* ti = plan_.TwIm();
  const Cut c = CutFor(n, size_t(team_->Members()));
  const size_t bands = c.bands;
  double* const xr[2] = {re_.data(), re2_.data()};
  double* const xi[2] = {im_.data(), im2_.data()};
  const double* const in[2] = {a, b};
  const double* const in_hi[2] = {a_hi, b_hi};
  const int inputs = b ? 2 : 1;
  std::vector<double>& team_worst = team_scratch_.worst;
  if (team_worst.size() < bands * kApart) team_worst.resize(bands * kApart);

  const Bands bd{k_, c, t.r3, t.r5, tr, ti, t.inner};
  const size_t rows = c.parts * c.segs;
  // A band: the weights, the radix-3/5 pass, then the passes that pair elements of one column.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = c.Col(item), w = c.Width(item);
    double *lr, *li;
    bd.Local(lr, li);
    for (int k = 0; k < inputs; ++k) {
      for (size_t row = 0; row < rows; ++row) {
        const size_t at = row * c.seg + c0;
        k_.core.pack(lr + bd.At(row, w), li + bd.At(row, w), in[k] + at,
                in_hi[k] ? in_hi[k] + at : nullptr, w_re + at, w_im + at, w);
      }
      bd.Radix(lr, li, c0, w, true);
      bd.Columns(lr, li, c0, w, true);
      for (size_t row = 0; row < rows; ++row) {
        StreamOut(lr + bd.At(row, w), w, xr[k] + row * c.seg + c0);
        StreamOut(li + bd.At(row, w), w, xi[k] + row * c.seg + c0);
      }
    }
    StreamFence();
  });
  // Each segment whole: the rest of the transform, the pointwise step and the inverse's start.
  team_->Run(c.parts * c.segs, [&](size_t item) {
    const size_t at = item * c.seg;
    if (k_.fused.cycle) {
      if (b) k_.core.forward(re2_.data() + at, im2_.data() + at, c.seg, tr, ti);
      const double* f_re = b ? re2_.data() + at : pre_re ? pre_re + at : nullptr;
      const double* f_im = b ? im2_.data() + at : pre_re ? pre_im + at : nullptr;
      k_.fused.cycle(re_.data() + at, im_.data() + at, c.seg, tr, ti, f_re, f_im, scale);
      return;
    }
    for (int k = 0; k < inputs; ++k) k_.core.forward(xr[k] + at, xi[k] + at, c.seg, tr, ti);
    if (b)
      k_.core.multiply(re_.data() + at, im_.data() + at, re2_.data() + at, im2_.data() + at, c.seg);
    else if (pre_re)
      k_.core.multiply(re_.data() + at, im_.data() + at, pre_re + at, pre_im + at, c.seg);
    else
      k_.core.square(re_.data() + at, im_.data() + at, c.seg, scale);
    k_.core.inverse(re_.data() + at, im_.data() + at, c.seg, tr, ti);
  });
  // A band again: the inverse passes from seg up, the inverse radix-3/5 pass, the inverse
  // weights and rounding, and the caller's finish of each run of the band in this member's
  // buffers, then streamed out as StreamOut says.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = c.Col(item), w = c.Width(item);
    double *lr, *li;
    bd.Local(lr, li);
    for (size_t row = 0; row < rows; ++row) {
      std::copy_n(re_.data() + row * c.seg + c0, w, lr + bd.At(row, w));
      std::copy_n(im_.data() + row * c.seg + c0, w, li + bd.At(row, w));
    }
    bd.Columns(lr, li, c0, w, false);
    bd.Radix(lr, li, c0, w, false);
    double worst = 0;
    thread_local std::vector<double> out_lo, out_hi;
    out_lo.resize(w);
    out_hi.resize(w);
    for (size_t row = 0; row < rows; ++row) {
      const size_t at = row * c.seg + c0;
      double* lo_run = out_lo.data();
      double* hi_run = out_hi.data();
      worst = std::max(worst, k_.core.unpack(lr + bd.At(row, w), li + bd.At(row, w), lo_run, hi_run,
                                        wi_re + at, wi_im + at, w));
      finish(row * bands + item, at, w, lo_run, hi_run);
      StreamOut(lo_run, w, lo + at);
      StreamOut(hi_run, w, hi + at);
    }
    StreamFence();  // finish may have streamed out as well
    team_worst[item * kApart] = worst;
  });
  double most = 0;
  for (size_t i = 0; i < bands; ++i) most = std::max(most, team_worst[i * kApart]);
  return most;
}

int64_t TransformModulus::SettleRunsTeam(double* digits, const int64_t* carry,
                                         const std::vector<size_t>& starts, int64_t first) {
  const size_t runs = starts.size() - 1;
  const size_t groups = std::min(runs, kItemsPerMember * size_t(team_->Members()));
  const size_t per = (runs + groups - 1) / groups;
  std::vector<int64_t>& team_spill = team_scratch_.spill;
  if (team_spill.size() < groups * kApart) team_spill.resize(groups * kApart);
  team_->Run(groups, [&](size_t g) {
    const size_t i0 = g * per, i1 = std::min(runs, i0 + per), end = starts[i1];
    int64_t spill = 0;
    for (size_t i = i0; i < i1; ++i)
      spill += digits_.Propagate(digits, starts[i], end, i == 0 ? first : carry[(i - 1) * kApart]);
    team_spill[g * kApart] = spill;
  });
  // What ran past the end of a group (rare) goes on from there, in order.
  int64_t top = 0;
  for (size_t g = 0; g * per < runs; ++g)
    if (team_spill[g * kApart] != 0)
      top += digits_.Propagate(digits, starts[std::min(runs, (g + 1) * per)], starts[runs],
                               team_spill[g * kApart]);
  return top;
}

double TransformModulus::CyclicTimesNTeam(const TransformResidue& a, const TransformResidue* b) {
  const size_t n = Length() / 2, members = size_t(team_->Members());
  const Cut c = CutFor(n, members);
  const double* tr = plan_.TwRe();
  const double* ti = plan_.TwIm();
  const TransformPlan::Tables t = plan_.For(n);
  const Bands bd{k_, c, t.r3, t.r5, tr, ti, t.inner};
  const size_t bands = c.bands, rows = bd.Rows();
  double* const re = re_.data();
  double* const im = im_.data();
  TeamScratch& ts = team_scratch_;
  if (ts.worst.size() < bands * kApart) ts.worst.resize(bands * kApart);
  // A band: q's even digits into re, its odd ones into im, the radix-3/5 pass and the passes
  // that pair elements of one column.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = c.Col(item), w = c.Width(item);
    double *lr, *li;
    bd.Local(lr, li);
    for (size_t row = 0; row < rows; ++row) {
      const double* from = q_.data() + 2 * (row * c.seg + c0);
      double* to_re = lr + bd.At(row, w);
      double* to_im = li + bd.At(row, w);
      for (size_t i = 0; i < w; ++i) {
        to_re[i] = from[2 * i];
        to_im[i] = from[2 * i + 1];
      }
    }
    bd.Radix(lr, li, c0, w, true);
    bd.Columns(lr, li, c0, w, true);
    for (size_t row = 0; row < rows; ++row) {
      StreamOut(lr + bd.At(row, w), w, re + row * c.seg + c0);
      StreamOut(li + bd.At(row, w), w, im + row * c.seg + c0);
    }
    StreamFence();
  });
  // Frequency k pairs with n - k: in the order the segments' transforms leave, a segment's
  // pairs all lie in one partner segment (itself for a few), so an item takes a segment and
  // its partner whole: their forward ends, the pairs, their inverse starts.
  const size_t segs = c.segs;
  auto partner = [&](size_t g) {
    const size_t r = g / segs, s = g % segs;
    if (r > 0) return TransformPlan::PairedPart(n, r) * segs + (segs - 1 - s);
    if (s == 0) return size_t(0);
    size_t h = 1;
    while (2 * h <= s) h *= 2;
    return 3 * h - 1 - s;  // in block 0, positions [h, 2h) mirrored
  };
  std::vector<size_t>& firsts = ts.segments;
  firsts.clear();
  for (size_t g = 0; g < rows; ++g)
    if (partner(g) >= g) firsts.push_back(g);
  // Where the pair items are fewer than the members, the others take the residues of x, y
  // and q by parts (they are final by now; t's come with its settling).
  const size_t pair_items = firsts.size(), L = Length();
  const size_t early = members > pair_items ? members - pair_items : 0;
  const double* const early_arrays[4] = {a.data(), b ? b->data() : nullptr, nullptr, q_.data()};
  if (ts.early.size() < 4 * early * kApart) ts.early.resize(4 * early * kApart);
  ts.early_parts = early;
  team_->Run(pair_items + early, [&](size_t item) {
    if (item >= pair_items) {
      const size_t e = item - pair_items, from = L * e / early, to = L * (e + 1) / early;
      for (size_t k = 0; k < 4; ++k)
        if (early_arrays[k])
          ts.early[(4 * e + k) * kApart] = check_.ResiduePart(early_arrays[k], from, to - from);
      return;
    }
    const size_t g[2] = {firsts[item], partner(firsts[item])};
    const int count = g[0] == g[1] ? 1 : 2;
    for (int i = 0; i < count; ++i)
      k_.core.forward(re + g[i] * c.seg, im + g[i] * c.seg, c.seg, tr, ti);
    for (int i = 0; i < count; ++i) {
      const size_t lo = g[i] * c.seg, hi = lo + c.seg;
      for (const CyclicProduct::PairRun& pr : cyclic_.Runs()) {
        const size_t from = std::max(pr.a, lo), to = std::min(pr.a + pr.count, hi);
        if (from >= to) continue;
        const size_t i0 = from - pr.a;
        k_.core.cyclic_pairs(re, im, from, pr.b - i0, to - from, cyclic_.Factors() + pr.at + i0,
                        cyclic_.Stride());
      }
    }
    if (g[0] == 0) cyclic_.SelfPairs(re, im);
    for (int i = 0; i < count; ++i)
      k_.core.inverse(re + g[i] * c.seg, im + g[i] * c.seg, c.seg, tr, ti);
  });
  // A band again: the inverse passes, then for each run of the band's digits cyclic_unpack:
  // s = lo + hi + the rounded product into hi_, t = s / 2 mod 2^(bL) - 1 into lo_ (digit k
  // takes the lowest bit of digit k + 1, so the run's last digit, which needs the next run's
  // first, is left to the settling step), carried but that last digit, the carry out kept for
  // the settling step.
  team_->Run(bands, [&](size_t item) {
    const size_t c0 = c.Col(item), w = c.Width(item);
    double *lr, *li;
    bd.Local(lr, li);
    for (size_t row = 0; row < rows; ++row) {
      std::copy_n(re + row * c.seg + c0, w, lr + bd.At(row, w));
      std::copy_n(im + row * c.seg + c0, w, li + bd.At(row, w));
    }
    bd.Columns(lr, li, c0, w, false);
    bd.Radix(lr, li, c0, w, false);
    double worst = 0;
    for (size_t row = 0; row < rows; ++row) {
      const size_t j0 = 2 * (row * c.seg + c0), last = j0 + 2 * w - 1;
      worst = std::max(worst, k_.core.cyclic_unpack(lr + bd.At(row, w), li + bd.At(row, w),
                                               lo_.data() + j0, hi_.data() + j0,
                                               lo_.data() + j0, w, digits_.Bits()));
      ts.carry[(row * bands + item) * kApart] =
          digits_.CarryRange(lo_.data() + j0, last - j0, digits_.Scratch(j0));
    }
    ts.worst[item * kApart] = worst;
  });
  double most = 0;
  for (size_t i = 0; i < bands; ++i) most = std::max(most, ts.worst[i * kApart]);
  return most;
}

bool TransformModulus::SettleCyclicTeam(const TransformResidue& a, const TransformResidue* b,
                                        double scale) {
  const size_t L = Length(), members = size_t(team_->Members());
  const Cut c = CutFor(L / 2, members);
  TeamScratch& ts = team_scratch_;
  const size_t runs = c.Runs();
  const size_t per = (runs + kItemsPerMember * members - 1) / (kItemsPerMember * members);
  const size_t groups = (runs + per - 1) / per;
  // Where each run of t's digits starts (its band's run of the cyclic product), and L.
  std::vector<size_t>& starts = ts.starts;
  starts.resize(runs + 1);
  for (size_t r = 0; r < runs; ++r) starts[r] = 2 * c.RunStart(r);
  starts[runs] = L;
  const double half = double(int64_t(1) << (digits_.Bits() - 1));
  const int64_t* carry = ts.carry.data();
  // x, y, t in lo_ and q in q_ (q_ still holds q); all but t's residues come from the pairs
  // step where it had members to spare.
  const double* arrays[4] = {a.data(), b ? b->data() : nullptr, lo_.data(), q_.data()};
  const size_t early = ts.early_parts;
  if (ts.spill.size() < groups * kApart) ts.spill.resize(groups * kApart);
  if (ts.residues.size() < 4 * groups * kApart) ts.residues.resize(4 * groups * kApart);
  // A group of runs: the last digit of the run before it (for group 0 the top digit, whose
  // carry wraps round to digit 0) and of each of its runs but its own last one (the next
  // group's), each with its run's carry, settled run after run; then the residues' parts.
  team_->Run(groups, [&](size_t g) {
    const size_t i0 = g * per, i1 = std::min(runs, i0 + per);
    auto make_last = [&](size_t run, int64_t in) {
      const size_t k = starts[run + 1] - 1;
      lo_[k] = HalfOfSum(hi_[k], hi_[k + 1 == L ? 0 : k + 1], half);
      return digits_.Propagate(lo_.data(), k, k + 1, carry[run * kApart] + in, true);
    };
    int64_t in = make_last(i0 == 0 ? runs - 1 : i0 - 1, 0);
    int64_t spill = 0;
    for (size_t i = i0; i < i1; ++i) {
      const int64_t through = digits_.Propagate(lo_.data(), starts[i], starts[i + 1] - 1, in);
      if (i + 1 == i1) spill = through;
      else in = make_last(i, through);
    }
    ts.spill[g * kApart] = spill;
    // t's digits this group settled: from the last one before it (for group 0 the top digit,
    // taken as its own part) to the one before its own last.
    const size_t from = starts[i0], to = starts[i1];
    uint64_t* r = &ts.residues[4 * g * kApart];
    for (int k = 0; k < 4; ++k) {
      if (!arrays[k] || (k != 2 && early)) continue;
      if (k != 2) {
        r[k * kApart] = check_.ResiduePart(arrays[k], from, to - from);
      } else if (g == 0) {
        uint64_t t = check_.ResiduePart(lo_.data(), L - 1, 1);
        r[k * kApart] = ProductCheck::AddResidue(t, check_.ResiduePart(lo_.data(), 0, to - 1))
                            ? t
                            : ~uint64_t(0);
      } else {
        r[k * kApart] = check_.ResiduePart(lo_.data(), from - 1, to - from);
      }
    }
  });
  // What ran past the end of a group (rare) goes on from the group's last digit, in order; t's
  // residue is then taken again whole.
  bool moved = false;
  int64_t top = 0;
  for (size_t g = 0; g < groups; ++g)
    if (const int64_t spill = ts.spill[g * kApart]; spill != 0) {
      top += digits_.Propagate(lo_.data(), starts[std::min(runs, (g + 1) * per)] - 1, L, spill);
      moved = true;
    }
  digits_.Wrap(lo_.data(), top, 1);
  uint64_t r[4] = {0, 0, 0, 0};
  for (size_t g = 0; g < groups; ++g)
    for (int k = 0; k < 4; ++k)
      if (arrays[k] && !(k == 2 && moved) && (k == 2 || !early) &&
          !ProductCheck::AddResidue(r[k], ts.residues[(4 * g + size_t(k)) * kApart]))
        return false;
  for (size_t e = 0; e < early; ++e)
    for (int k = 0; k < 4; ++k)
      if (arrays[k] && k != 2 &&
          !ProductCheck::AddResidue(r[k], ts.early[(4 * e + size_t(k)) * kApart]))
        return false;
  if (moved && !check_.Residue(lo_.data(), r[2])) return false;
  return check_.ResiduesAgree(r[0], b ? r[1] : r[0], r[2], r[3], scale);
}

void TransformModulus::ProductTeam(TransformResidue& out, const TransformResidue& a,
                                   const TransformResidue* b, double scale) {
  const size_t L = Length(), h = L / 2, members = size_t(team_->Members());
  const Cut long_cut = CutFor(L, members), short_cut = CutFor(h, members);
  const size_t long_runs = long_cut.Runs(), short_runs = short_cut.Runs();
  const size_t most_runs = std::max({long_runs, 2 * short_runs, members});
  TeamScratch& ts = team_scratch_;
  if (ts.carry.size() < most_runs * kApart) ts.carry.resize(most_runs * kApart);
  int64_t* const carry = ts.carry.data();
  // Where each run of digits starts, and L after the last.
  std::vector<size_t>& starts = ts.starts;
  auto set_starts = [&](size_t runs, auto start) {
    starts.resize(runs + 1);
    for (size_t r = 0; r < runs; ++r) starts[r] = start(r);
    starts[runs] = L;
  };
  // Brings the run of n digits at `at`, d = a - s (s may be null, d may be a), near balanced
  // form (a transform's input, as LooseWrapped) and keeps what leaves it for the settling step.
  auto loose_run = [&](int64_t* into, size_t run, double* d, const double* a, const double* s,
                       size_t at, size_t n) {
    into[run * kApart] = digits_.LooseRange(d, a, s, n, digits_.Scratch(at));
  };
  auto last = [&](const int64_t* from) { return from[(starts.size() - 2) * kApart]; };
  // y = a b (times scale): lo_ and hi_ its halves, r_ = y mod R brought near balanced form run
  // by run. y mod R is made in the member's own buffer and streamed out (as StreamOut says):
  // the members that read it next, for the short transform's bands, take other runs. y's halves
  // are next read by the cyclic product's bands, other members: they are streamed out too.
  auto fold = [&](size_t run, size_t at, size_t n, double* lo_run, double* hi_run) {
    thread_local std::vector<double> buf;
    buf.resize(n);
    loose_run(carry, run, buf.data(), lo_run, hi_run, at, n);
    StreamOut(buf.data(), n, r_.data() + at);
  };
  double worst = ConvolveTeam(L, a.data(), nullptr, b ? b->data() : nullptr, nullptr, nullptr,
                              nullptr, scale, lo_.data(), hi_.data(), fold);
  set_starts(long_runs, [&](size_t r) { return long_cut.RunStart(r); });
  digits_.Wrap(r_.data(), SettleRunsTeam(r_.data(), carry, starts, -last(carry)));
  // q = -y / N mod R by the short transform: the runs of its low half, then of its high half,
  // brought near balanced form in the member's buffers and streamed out (others read q next).
  auto halves = [&](size_t run, size_t at, size_t n, double* lo_run, double* hi_run) {
    loose_run(carry, run, lo_run, lo_run, nullptr, at, n);
    loose_run(carry, short_runs + run, hi_run, hi_run, nullptr, at, n);
  };
  worst = std::max(worst, ConvolveTeam(h, r_.data(), r_.data() + h, nullptr, nullptr,
                                       ni_re_.data(), ni_im_.data(), 1.0, q_.data(),
                                       q_.data() + h, halves));
  set_starts(2 * short_runs, [&](size_t r) {
    return (r < short_runs ? 0 : h) + short_cut.RunStart(r % short_runs);
  });
  digits_.Wrap(q_.data(), SettleRunsTeam(q_.data(), carry, starts, -last(carry)));
  // t = (y + q N) / 2 mod 2^(bL) - 1, q N by the half-length cyclic product (CyclicProduct).
  worst = std::max(worst, CyclicTimesNTeam(a, b));
  Conclude(out, a, b, scale, SettleCyclicTeam(a, b, scale), worst);
}

}  // namespace mpug
