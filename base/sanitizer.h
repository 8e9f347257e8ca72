// Tells whether this build runs under the address sanitizer, which checks
// for leaks at exit and so must see every allocation freed.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RURIRUD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RURIRUD_ADDRESS_SANITIZER 1
#endif
#endif
