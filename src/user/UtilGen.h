#pragma once
// Generated player names: the decimal text of r1 + s + r2, where s is the UTC time in whole
// seconds since 1970 (as int32) and r1, r2 are random in 0..999,999; the sum wraps at 32 bits.
#include <cstdint>
#include <string>

class UtilGen {
public:
    static std::string Name();                                            // from the device clock and a random source
    static std::string Name(int32_t unixSeconds, int32_t r1, int32_t r2); // the same rule with given parts
};
