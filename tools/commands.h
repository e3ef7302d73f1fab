#pragma once

#include <string>
#include <vector>

namespace tarn::tool {

using Arguments = std::vector<std::string>;

// Each returns the exit status; arguments follow the command word.
int perftCommand(const Arguments& args);
int divideCommand(const Arguments& args);
int movesCommand(const Arguments& args);
int capturesCommand(const Arguments& args);
int evalCommand(const Arguments& args);
int searchCommand(const Arguments& args);
int benchCommand(const Arguments& args);

// Prints "error: <message>" on standard error and returns 2.
int fail(const std::string& message);

}  // namespace tarn::tool
