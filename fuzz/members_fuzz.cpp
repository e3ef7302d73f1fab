// The population-file reader on arbitrary text: every weight it leaves must
// lie within its range, and a file it reads as complete must say so again
// when written out and read back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "weights/population.h"

using tarn::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarn::Population population;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const int result = tarn::readMembers(in, population);
    for (const tarn::EvaluationParameters& member : population) {
        for (std::uint32_t p = 0; p < tarn::PARAMETER_COUNT; ++p) {
            const tarn::ParameterRange range = tarn::parameterRange(p);
            require(member.getParameter(p) >= range.lowest &&
                    member.getParameter(p) <= range.highest);
        }
    }
    if (result < 0) return 0;
    tarn::Population again;
    std::istringstream written(tarn::membersText(population, result));
    require(tarn::readMembers(written, again) == result && again == population);
    return 0;
}
