// Whether the tests run under AddressSanitizer, whose shadow memory reserves far more
// address space than any RLIMIT_AS a test could set: such tests skip themselves.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TAMARIND_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMARIND_ADDRESS_SANITIZER 1
#endif
#endif

namespace testSupport {

#ifdef TAMARIND_ADDRESS_SANITIZER
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

}  // namespace testSupport
