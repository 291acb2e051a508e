// Writer and reader of the GP text. The reader takes what gp itself would: white space, line
// ends, "\\" and "/* */" comments, one pair of braces around the expression, a final ";".
#include "prove/certificate_text.h"

#include <cctype>
#include <vector>

namespace prove {
namespace {

// Writes one step as [N, t, s, a, [x, y]].
void AppendLink(std::string& out, const EcppStep& s) {
  const Num* parts[] = {&s.n, &s.t, &s.s, &s.a, &s.x, &s.y};
  // after[i] follows parts[i]: the one after a opens the point's vector, and the last closes both
  // the point and the step.
  const char* after[] = {", ", ", ", ", ", ", [", ", ", "]]"};
  out += '[';
  for (size_t i = 0; i < 6; ++i) {
    out += parts[i]->Text();
    out += after[i];
  }
}

// Writes [N, [factors]], where a factor is a bare p, or [p, a, certificate of p] with the
// certificate written by the same function.
void AppendNMinusOne(std::string& out, const NMinusOneCert& c) {
  out += '[';
  out += c.n.Text();
  out += ", [";
  for (size_t i = 0; i < c.factors.size(); ++i) {
    const NMinusOneFactor& f = c.factors[i];
    if (i) out += ", ";
    if (!f.proof) {
      out += f.p.Text();
    } else {
      out += '[';
      out += f.p.Text();
      out += ", ";
      out += f.a.Text();
      out += ", ";
      AppendNMinusOne(out, *f.proof);
      out += "]";
    }
  }
  out += "]]";
}

// A parsed GP value: an integer or a vector of values.
struct Value {
  // Tells which member holds the value: number when true, items when false. An empty vector is
  // false with no items.
  bool isInteger = false;
  Num number;
  std::vector<Value> items;
  // The line the value starts on, kept so that Where can name it once parsing is over.
  size_t line = 1;
};

// A recursive-descent parser with a single cursor, at_, which only moves forward. It holds a view,
// so the text must outlive it, and its state is not reset, so one object serves one Parse.
class Parser {
 public:
  Parser(std::string_view text, size_t maxDigits) : text_(text), maxDigits_(maxDigits) {}

  bool Parse(Value& out, std::string& why) {
    Skip();
    bool braces = false;
    if (Peek() == '{') {
      braces = true;
      ++at_;
    }
    if (!ParseValue(out, 0)) {
      why = error_;
      return false;
    }
    Skip();
    if (braces) {
      if (Peek() != '}') return Fail("a closing } is missing", why);
      ++at_;
      Skip();
    }
    if (Peek() == ';') {
      ++at_;
      Skip();
    }
    if (at_ < text_.size()) return Fail("unexpected text after the certificate", why);
    return true;
  }

 private:
  bool Fail(const std::string& what, std::string& why) {
    why = "line " + std::to_string(Line()) + ": " + what;
    return false;
  }
  // Keeps the first error only, and returns false so that callers can return its result directly.
  bool Error(const std::string& what) {
    if (!error_.empty()) return false;
    error_ = "line " + std::to_string(Line());
    if (step_ > 0) error_ += " (in step " + std::to_string(step_) + ")";
    error_ += ": " + what;
    return false;
  }
  size_t Line() const { return line_; }
  // Gives '\0' at the end of the text, so callers can compare characters without a bounds check of
  // their own.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Skip() {
    // Loops until neither white space nor a comment is next, since either may follow the other.
    // Line ends are counted inside block comments too, which keeps the reported line numbers
    // right.
    for (;;) {
      while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) line_ += text_[at_++] == '\n';
      if (text_.compare(at_, 2, "\\\\") == 0) {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (text_.compare(at_, 2, "/*") == 0) {
        const size_t end = text_.find("*/", at_ + 2);
        // A block comment that is never closed runs to the end of the text.
        const size_t stop = end == std::string_view::npos ? text_.size() : end + 2;
        for (; at_ < stop; ++at_) line_ += text_[at_] == '\n';
      } else {
        return;
      }
    }
  }
  bool ParseValue(Value& v, int depth) {
    Skip();
    v.line = Line();
    // Bounds the recursion whatever the input. An N - 1 certificate inside another sits three
    // levels deeper (factor list, factor, certificate), so they start at depths 0, 3 and 6, and
    // the integers in the innermost factor list are at depth 8.
    if (depth > 8) return Error("vectors nested too deeply");
    const char c = Peek();
    if (c == '[') {
      ++at_;
      Skip();
      if (Peek() == ']') {
        ++at_;
        return true;
      }
      for (;;) {
        v.items.emplace_back();
        // Only the outer vector sets the step, so an error deep inside an item still names that
        // item.
        if (depth == 0) step_ = v.items.size();
        if (!ParseValue(v.items.back(), depth + 1)) return false;
        Skip();
        // After a comma a value must follow, so "[1,]" is refused when the next round meets the
        // bracket.
        if (Peek() == ',') {
          ++at_;
          continue;
        }
        if (Peek() == ']') {
          ++at_;
          if (depth == 0) step_ = 0;
          return true;
        }
        return Error(at_ >= text_.size() ? "the text ends inside a vector (is the file cut short?)"
                                         : std::string("expected , or ] but found '") + Peek() + "'");
      }
    }
    const size_t begin = at_;
    if (c == '-' || c == '+') ++at_;
    const size_t digitsFrom = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ == digitsFrom) {
      if (at_ >= text_.size()) return Error("the text ends where a number or vector should be (is the file cut short?)");
      return Error(std::string("expected a number or a vector but found '") + text_[at_] + "'");
    }
    // Counts digits without the sign, and refuses a long number before the conversion to an
    // integer is paid for.
    if (at_ - digitsFrom > maxDigits_) return Error("a number of more than " + std::to_string(maxDigits_) + " digits");
    v.isInteger = true;
    const std::string digits(text_.substr(begin, at_ - begin));
    // mpz_set_str accepts a leading minus but not a plus, so the plus is stepped over.
    mpz_set_str(v.number, digits[0] == '+' ? digits.c_str() + 1 : digits.c_str(), 10);
    return true;
  }

  std::string_view text_;
  size_t maxDigits_;
  size_t at_ = 0;
  size_t line_ = 1;
  size_t step_ = 0;  // which item of the outer vector is being read (1, 2, ...), 0 outside it
  std::string error_;
};

bool Where(const Value& v, const std::string& what, std::string& why) {
  why = "line " + std::to_string(v.line) + ": " + what;
  return false;
}

// Checks the shape only; whether the numbers prove anything is left to CheckCertificate. The tests
// run left to right, so the item count is known before an item is indexed.
bool ReadNMinusOne(const Value& v, NMinusOneCert& c, std::string& why) {
  if (v.isInteger || v.items.size() != 2 || !v.items[0].isInteger || v.items[1].isInteger)
    return Where(v, "an N - 1 certificate is [N, [factors]]", why);
  c.n = v.items[0].number;
  for (const Value& f : v.items[1].items) {
    NMinusOneFactor factor;
    if (f.isInteger) {
      factor.p = f.number;
    } else if (f.items.size() == 3 && f.items[0].isInteger && f.items[1].isInteger) {
      factor.p = f.items[0].number;
      factor.a = f.items[1].number;
      factor.proof = std::make_shared<NMinusOneCert>();
      if (!ReadNMinusOne(f.items[2], *factor.proof, why)) return false;
    } else {
      return Where(f, "a factor of N - 1 is p or [p, a, certificate of p]", why);
    }
    c.factors.push_back(std::move(factor));
  }
  return true;
}

}  // namespace

std::string ProofKindText(ProofKind kind) {
  switch (kind) {
    case ProofKind::kSmall:
      return "below 2^64, where the Baillie-PSW test is exact";
    case ProofKind::kNMinusOne:
      return "N - 1 proof (Pocklington, Brillhart-Lehmer-Selfridge)";
    case ProofKind::kEllipticCurve:
      break;
  }
  return "elliptic-curve proof (Atkin-Morain)";
}

// The header lines start with two backslashes, which gp and the parser's Skip both pass over as
// comments.
std::string CertificateText(const Certificate& cert) {
  std::string out = "\\\\ Primality certificate of a " + std::to_string(cert.n.Digits()) +
                    "-digit number, in PARI/GP's format, written by quorinell-cli.\n";
  out += "\\\\ Proof: " + ProofKindText(cert.kind);
  if (cert.kind == ProofKind::kEllipticCurve)
    out += ", " + std::to_string(cert.steps.size()) + " steps down to a prime below 2^64";
  out += ".\n\\\\ Check: quorinell-cli check-certificate FILE, or in gp: primecertisvalid(read(\"FILE\"))\n";
  switch (cert.kind) {
    case ProofKind::kSmall:
      out += cert.n.Text();
      break;
    case ProofKind::kNMinusOne:
      out += "{";
      AppendNMinusOne(out, cert.nMinusOne);
      out += "}";
      break;
    case ProofKind::kEllipticCurve:
      // The braces let gp read an expression that spans several lines, as this one does with a
      // line per step.
      out += "{[";
      for (size_t i = 0; i < cert.steps.size(); ++i) {
        if (i) out += ",\n ";
        AppendLink(out, cert.steps[i]);
      }
      out += "]}";
      break;
  }
  out += "\n";
  return out;
}

// The shape of the value decides the kind: 97 is a small prime, [N, [...]] starts with an integer
// and is an N - 1 certificate, and [[N, t, s, a, [x, y]], ...] starts with a vector and is a
// chain.
bool ReadCertificate(std::string_view text, size_t maxDigits, Certificate& cert, std::string& why) {
  Value v;
  if (!Parser(text, maxDigits).Parse(v, why)) return false;
  // Cleared only once the text has parsed. A later shape error can leave cert partly filled, so it
  // is meaningful only when the result is true.
  cert = Certificate{};
  if (v.isInteger) {
    cert.kind = ProofKind::kSmall;
    cert.n = v.number;
    return true;
  }
  if (v.items.empty()) return Where(v, "the certificate is an empty vector", why);
  if (v.items[0].isInteger) {
    cert.kind = ProofKind::kNMinusOne;
    if (!ReadNMinusOne(v, cert.nMinusOne, why)) return false;
    cert.n = cert.nMinusOne.n;
    return true;
  }
  cert.kind = ProofKind::kEllipticCurve;
  for (size_t i = 0; i < v.items.size(); ++i) {
    const Value& link = v.items[i];
    const std::string step = "step " + std::to_string(i + 1) + ": ";
    if (link.isInteger || link.items.size() != 5) return Where(link, step + "a step is [N, t, s, a, [x, y]]", why);
    for (size_t k = 0; k < 4; ++k)
      if (!link.items[k].isInteger) return Where(link, step + "N, t, s and a are integers", why);
    const Value& p = link.items[4];
    if (p.isInteger || p.items.size() != 2 || !p.items[0].isInteger || !p.items[1].isInteger)
      return Where(link, step + "the point is [x, y]", why);
    // The order must match the fields of EcppStep: n, t, s, a, x, y.
    cert.steps.push_back({link.items[0].number, link.items[1].number, link.items[2].number, link.items[3].number,
                          p.items[0].number, p.items[1].number});
  }
  // There is a first step here, because empty vectors were refused above and each item added one
  // step.
  cert.n = cert.steps[0].n;
  return true;
}

}  // namespace prove
