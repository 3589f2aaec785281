#pragma once
// MP_ASSERT(cond, message): a contract check in debug builds. A broken
// contract (an index past the end, a dead handle dereferenced) stops the
// program at the caller's line with the message; release builds compile the
// check away.
#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define MP_ASSERT(cond, message) ((void)0)
#else
#define MP_ASSERT(cond, message)                                                                           \
    ((cond)                                                                                                \
         ? (void)0                                                                                         \
         : (std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", __FILE__, __LINE__, message, #cond), \
            std::abort()))
#endif
