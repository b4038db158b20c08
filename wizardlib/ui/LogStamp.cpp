/*
 * Puts the local date and time in brackets in front of a log text, unless the text already starts
 * with a bracket, so a text is never stamped twice.
 */
#include "LogStamp.h"

#include <cstdio>

namespace orla::ui {

std::string StampLogText(const std::string& text, const std::tm& localTime) {
    if (text.starts_with("[")) return text;
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1; the year is not
    // padded.
    std::snprintf(stamp, sizeof stamp, "[%d/%02d/%02d %02d:%02d:%02d]", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return stamp + text;
}

}  // namespace orla::ui
