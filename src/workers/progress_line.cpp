/*
 * Formats and prints how far a run has come, projecting the time left from the average rate since
 * the ProgressLine was built.
 */
#include "workers/progress_line.h"

#include <cstdio>
#include <ostream>

namespace tarn {

namespace {

// 3725 seconds give "1:02:05"; hours are neither padded nor wrapped into days.
std::string clockText(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace

std::string progressText(const std::string& label, long long done, long long total,
                         std::chrono::steady_clock::duration elapsed) {
    std::string text = label;
    if (!text.empty()) text += ' ';
    text += "games " + std::to_string(done) + '/' + std::to_string(total);
    const double hours = std::chrono::duration<double, std::ratio<3600>>(elapsed).count();
    // Without a finished game or elapsed time there is no rate to divide by.
    if (done == 0 || hours <= 0.0) return text + ", time left unknown";
    // With 30 of 120 games done in half an hour the rate is 60 games/h, and the other 90 take 5400
    // seconds: "1:30:00 left".
    const double perHour = static_cast<double>(done) / hours;
    char rate[32];
    std::snprintf(rate, sizeof rate, ", %.1f games/h, ", perHour);
    const auto left =
        static_cast<long long>(static_cast<double>(total - done) / perHour * 3600.0 + 0.5);
    return text + rate + clockText(left) + " left";
}

// started_ reads clock_, so clock_ must stay declared before it.
ProgressLine::ProgressLine(std::ostream& out, bool live, Clock clock)
    : out_(out), live_(live), clock_(std::move(clock)), started_(clock_()) {}

void ProgressLine::show(const std::string& label, long long done, long long total) {
    const std::string text = progressText(label, done, total, clock_() - started_);
    if (live_) {
        // The escape sequence erases what a longer earlier text left to the right.
        out_ << '\r' << text << "\033[K" << std::flush;
    } else {
        out_ << text << std::endl;
    }
    shown_ = true;
}

void ProgressLine::end() {
    if (live_ && shown_) out_ << std::endl;
    shown_ = false;
}

}  // namespace tarn
