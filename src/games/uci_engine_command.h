#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

// An outside UCI engine as a match names it: the program to start and the
// options to set after its "uciok", in order.
struct UciEngineCommand {
    std::string path;
    std::vector<std::pair<std::string, std::string>> options;

    friend bool operator==(const UciEngineCommand&, const UciEngineCommand&) = default;
};

// "PATH" or "PATH:NAME=VALUE,NAME=VALUE" (the text after "uci:"): the path must
// name a program this process may run, every option needs its "=", and values
// hold no comma. The reason when the text is not one.
std::optional<std::string> readUciEngineCommand(std::string_view text, UciEngineCommand& engine);

// The engine's name in the records: the program's file name, and its options
// when it has some ("stockfish UCI_LimitStrength=true,UCI_Elo=2000").
std::string uciEngineName(const UciEngineCommand& engine);

}  // namespace tarn
