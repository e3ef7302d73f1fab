#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tarn::test {

// A small outside UCI engine for tests: a shell script in `directory` that
// answers the handshake and runs `onGo` when told to think (`$line` holds the
// command), after `atStart`. Its path.
inline std::string writeScriptEngine(const std::filesystem::path& directory,
                                     const std::string& name, const std::string& onGo,
                                     const std::string& atStart = "") {
    const std::filesystem::path file = directory / name;
    std::ofstream(file) << "#!/bin/sh\n"
                        << atStart << "\nwhile read -r line; do\n  case \"$line\" in\n"
                        << "    uci) echo 'id name " << name << "'; echo uciok;;\n"
                        << "    isready) echo readyok;;\n"
                        << "    go*) " << onGo << ";;\n"
                        << "    quit) exit 0;;\n  esac\ndone\n";
    ::chmod(file.c_str(), 0755);
    return file.string();
}

}  // namespace tarn::test
