// Num: a GMP integer with value semantics, for the proof's steps, which live in vectors and are
// copied between the down-run, the up-run and the certificate.
#pragma once

#include "engine/gmp_include.h"

#include <string>

namespace prove {

class Num {
 public:
  Num() { mpz_init(v_); }
  explicit Num(long x) { mpz_init_set_si(v_, x); }
  explicit Num(mpz_srcptr x) { mpz_init_set(v_, x); }
  Num(const Num& o) { mpz_init_set(v_, o.v_); }
  Num(Num&& o) noexcept {
    mpz_init(v_);
    mpz_swap(v_, o.v_);
  }
  Num& operator=(const Num& o) {
    mpz_set(v_, o.v_);
    return *this;
  }
  Num& operator=(Num&& o) noexcept {
    mpz_swap(v_, o.v_);
    return *this;
  }
  ~Num() { mpz_clear(v_); }

  // GMP's functions take a Num where they take an mpz_t.
  operator mpz_ptr() { return v_; }
  operator mpz_srcptr() const { return v_; }
  // GMP's macros (mpz_sgn, mpz_odd_p, ...) reach into their argument with ->.
  mpz_ptr operator->() { return v_; }
  mpz_srcptr operator->() const { return v_; }
  mpz_ptr get() { return v_; }
  mpz_srcptr get() const { return v_; }

  // The decimal text, with a leading "-" when negative.
  std::string Text() const {
    std::string s(mpz_sizeinbase(v_, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, v_);
    s.resize(std::char_traits<char>::length(s.c_str()));
    return s;
  }
  size_t Digits() const { return mpz_sgn(v_) == 0 ? 1 : Text().size() - (mpz_sgn(v_) < 0 ? 1 : 0); }

 private:
  mpz_t v_;
};

}  // namespace prove
