/*
 * Writes the epochs' losses as text and reads them back. HEADER serves both ways: lossesText puts
 * it behind a '#', so that readLosses skips it, and readLosses quotes it in its error. The losses
 * and the rate get nine significant digits, enough to give a float back exactly.
 */
#include "training/loss_log.h"

#include <cmath>
#include <cstdlib>

#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

constexpr const char* HEADER = "epoch training held-out rate seconds";

}  // namespace

std::string lossesText(const std::vector<EpochLoss>& losses) {
    std::string text = std::string("# ") + HEADER + '\n';
    for (const EpochLoss& loss : losses) {
        text += std::to_string(loss.epoch) + ' ' + formatNumber("%.9g", loss.training) + ' ' +
                formatNumber("%.9g", loss.heldOut) + ' ' + formatNumber("%.9g", loss.rate) + ' ' +
                formatNumber("%.1f", loss.seconds) + '\n';
    }
    return text;
}

std::optional<std::string> readLosses(std::istream& in, std::vector<EpochLoss>& losses) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<double> values;
        for (const std::string_view word : splitWords(line)) {
            const std::string text(word);
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // The whole word must be the number, so "0.5x" ends the loop as "nan" does, and values
            // stays short.
            if (end != text.c_str() + text.size() || !std::isfinite(value)) break;
            values.push_back(value);
        }
        const std::string where = "line " + std::to_string(number);
        // The words are counted as well, because five good numbers before a bad sixth word also
        // leave five values.
        if (values.size() != 5 || splitWords(line).size() != 5)
            return where + " is not '" + HEADER + "': " + line.substr(0, 80);
        // The epoch due is the count so far plus one, so losses must come in empty for a file that
        // starts at 1. The test also keeps fractions such as 1.5 from the cast below.
        if (values[0] != static_cast<double>(losses.size() + 1))
            return where + ": epoch " + formatNumber("%g", values[0]) + " out of turn";
        losses.push_back({static_cast<int>(values[0]), values[1], values[2], values[3], values[4]});
    }
    return std::nullopt;
}

}  // namespace tarn
