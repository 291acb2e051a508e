// The certificate as text: PARI/GP's primality certificate written as a GP expression (with a few
// comment lines above it), so that gp's read() of the file gives the vector primecertisvalid takes;
// and the reader of such text, ours or any other in the same format.
#pragma once

#include <string>
#include <string_view>

#include "prove/certificate.h"

namespace prove {

// The whole file's text.
std::string CertificateText(const Certificate& cert);

// Reads text into cert; false with a one-line reason ("line 3: ...") when it is not a certificate
// in this format. Numbers of more than maxDigits digits are refused as they are read.
bool ReadCertificate(std::string_view text, size_t maxDigits, Certificate& cert, std::string& why);

}  // namespace prove
