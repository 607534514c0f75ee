// RL_SANITIZED is defined in a build with the address sanitizer, where the
// slowest cases and those whose libraries keep memory for the process's
// life are skipped.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RL_SANITIZED 1
#endif
#endif
