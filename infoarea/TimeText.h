// Time fields as text: unsigned 32-bit seconds since 1 January 1970 in the form "Www Mmm dd hh:mm:ss yyyy\n".
#pragma once

#include <cstdint>
#include <string>

namespace sekto {

enum class Clock {
    Local,     // local time with daylight-saving adjustment
    Standard,  // local standard time, daylight saving switched off
};

// 24 characters and a line end; the day of the month is padded with a blank.
std::string TimeText(std::uint32_t seconds, Clock clock);

}  // namespace sekto
