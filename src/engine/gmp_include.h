// GMP's header, for the engine and the pure logic only: window and platform code never see it.
#pragma once

#ifdef QZ_WINDOW_CODE
#error "window and platform code work with numbers through commands and number texts, never GMP"
#endif

#include <gmp.h>
