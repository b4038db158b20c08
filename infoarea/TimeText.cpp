/*
 * Formats a 32-bit seconds field as local time, either with daylight saving or with standard time
 * only.
 */
#include "TimeText.h"

#include <ctime>

namespace sekto {

std::string TimeText(std::uint32_t seconds, Clock clock) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (clock == Clock::Standard) {
        tzset();
        // tzset fills timezone first. Shifting by it and then formatting as UTC gives standard
        // local time: a timezone of 18000 moves the time five hours back, whatever the date.
        time -= timezone;  // seconds west of UTC in standard time
        gmtime_r(&time, &parts);
    } else {
        localtime_r(&time, &parts);
    }
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &parts);
    return text;
}

}  // namespace sekto
