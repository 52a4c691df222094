#pragma once
// A broken invariant is a finding: abort so that libFuzzer records the input.
#include <cstdlib>

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
