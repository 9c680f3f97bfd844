#pragma once

// A hint that memory will be read soon. Passes over the rows of a big library reach into a
// record per row, scattered over some 80 MB: asking for the records a few rows ahead lets those
// reads overlap instead of waiting for each in turn. Never faults, whatever the address.

inline void prefetchMemory(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
