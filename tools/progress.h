#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace tarn::tool {

// A progress line on standard error with the time left at the rate so far: one
// live line on a terminal, a plain line about every ten seconds otherwise.
class Progress {
  public:
    explicit Progress(std::string what, long long total)
        : what_(std::move(what)), total_(total), terminal_(::isatty(2) != 0) {}

    void update(long long done, const std::string& detail = "") {
        const double seconds = elapsed();
        const double left =
            done > 0 ? seconds * static_cast<double>(total_ - done) / static_cast<double>(done)
                     : 0.0;
        std::string text = what_ + ' ' + std::to_string(done) + '/' + std::to_string(total_) +
                           ", " + clockText(seconds) + " taken, " + clockText(left) + " left";
        if (!detail.empty()) text += ", " + detail;
        show(text, done >= total_);
    }

    // A line of the caller's own, shown as update shows its lines; `last` closes a live one.
    void show(const std::string& text, bool last) {
        const double seconds = elapsed();
        if (!terminal_ && !last && seconds - lastLine_ < 10.0) return;
        lastLine_ = seconds;
        std::cerr << (terminal_ ? "\r" : "") << text << (terminal_ ? "\033[K" : "\n") << std::flush;
        if (terminal_ && last) std::cerr << '\n';
    }

    // Takes a live line away, so that the next line of standard output stands alone.
    void clear() {
        if (terminal_) std::cerr << "\r\033[K" << std::flush;
    }

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    // Hours, minutes and seconds: "0:04:07".
    static std::string clockText(double seconds) {
        const long long s = static_cast<long long>(seconds);
        char text[32];
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
        return text;
    }

  private:
    std::string what_;
    long long total_;
    bool terminal_;
    double lastLine_ = -100.0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tarn::tool
