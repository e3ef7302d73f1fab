#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "workers/work_unit.h"

namespace tarn {

// Everything that passes between the scheduler and a worker, on any transport.
using Message = std::variant<WorkUnit, StopWork, GameStarted, GameFinished>;

// A message as bytes: a kind word, then numbers and length-prefixed texts.
std::string encodeMessage(const Message& message);

// The message the bytes hold, or nothing when they are not one.
std::optional<Message> decodeMessage(std::string_view bytes);

}  // namespace tarn
