/*
 * Converts clock readings to local calendar time and formats them with strftime.
 */
#include "games/calendar_time.h"

namespace tarn {

std::string formatTime(const std::tm& time, const char* format) {
    char text[64];
    // The length is 0 when the text and its terminator exceed 64 bytes, which gives an empty
    // string.
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

std::tm localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace tarn
