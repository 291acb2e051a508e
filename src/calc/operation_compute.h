// The computation of the nineteen operations on the working numbers or on the text of the number.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/bigint.h"

namespace calc {

// The working numbers of one operation, alive from the operand check to the report.
struct WorkingNumbers {
  BigInt Accumulator;    // the number in memory as a number; results are written into it
  BigInt OperandNumber;  // the operand ("" gives 0)
  BigInt ScratchNumber;
};

// Converts the number in memory and the operand through the runners: a long number converts on the
// worker and never stalls the window.
void LoadWorkingNumbers(WorkingNumbers& w, std::string_view number, std::string_view operand);

// Computes a numeric operation into Accumulator; n is the exponent, root degree, shift count or
// addend, memory the calculator memory (GCF M), estimatedDigits the check's estimate of the result
// (0 when it made none). NextP and PrevP run on the worker; the others do too when the number, the
// operand (the memory for GCF M) or the estimated result is longer than kWorkerLength. Returns
// true when Root's result is exact.
bool ComputeNumeric(int code, WorkingNumbers& w, uint64_t n, const BigInt& memory, int64_t estimatedDigits = 0);

// The length of x's decimal text ("-" included), as BigIntToDigits writes it, without writing it:
// mpz_sizeinbase is exact or one too many, and one power of ten tells which. Runs on the worker
// when x is longer than kWorkerLength.
int64_t DecimalLength(const BigInt& x);

// Reverse, X 10, "/ 10" and Concat: number changed as text.
void ComputeText(int code, DigitString& number, std::string_view operandText);

}  // namespace calc
