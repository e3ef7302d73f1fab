// The console's word loop on arbitrary input. Searches are kept short: the
// input runs after "sd 2", an "st" argument above 0 becomes 0 and an "sd"
// argument above 2 becomes 2. "test", "evolution", "xboard" and "uci" are
// dropped from the input: they end the console for games of minutes (the
// XBoard and UCI loops have their own targets).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "shell/console.h"
#include "shell/input.h"
#include "text/characters.h"
#include "text/numbers.h"

namespace {

// The argument word as the harness lets it through.
std::string boundedArgument(const std::string& command, const std::string& word) {
    const std::optional<int> number = tarn::wholeInteger(word);
    if (!number) return word;
    if (command == "st" && *number > 0) return "0";
    if (command == "sd" && *number > 2) return "2";
    return word;
}

// The input with its searches bounded and the program-ending tools removed;
// the separators between words stay as they were.
std::string boundedInput(std::string_view data) {
    std::string result = "sd 2\n";
    std::string pendingCommand;
    std::size_t at = 0;
    while (at < data.size()) {
        if (tarn::isSpace(static_cast<unsigned char>(data[at]))) {
            result += data[at++];
            continue;
        }
        std::size_t end = at;
        while (end < data.size() && !tarn::isSpace(static_cast<unsigned char>(data[end]))) ++end;
        const std::string word(data.substr(at, end - at));
        at = end;
        if (!pendingCommand.empty()) {
            result += boundedArgument(pendingCommand, word);
            pendingCommand.clear();
        } else if (word == "st" || word == "sd") {
            result += word;
            pendingCommand = word;
        } else if (word != "test" && word != "evolution" && word != "xboard" && word != "uci") {
            result += word;
        }
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(
        boundedInput(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::ostringstream out;
    tarn::runConsole(in, out);
    return 0;
}
