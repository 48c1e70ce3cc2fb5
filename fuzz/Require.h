#pragma once

namespace lumtar::fuzz {

// A property every input must keep. A broken one stops the run at once, so that libFuzzer
// keeps the input as a crash file, as it does for a sanitizer's finding.
inline void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace lumtar::fuzz
