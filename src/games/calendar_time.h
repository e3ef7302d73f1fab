#pragma once

#include <ctime>
#include <string>

namespace tarn {

// Local calendar time of a clock reading, as the logs and console lines show it.
std::tm localTime(std::time_t time);

// A calendar time through a strftime format; the formats used are short.
std::string formatTime(const std::tm& time, const char* format);

}  // namespace tarn
