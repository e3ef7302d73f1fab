#pragma once

// The probing library itself, behind the few calls the tablebases need; the build
// links the real one or a stand-in that finds nothing. Not thread-safe by itself:
// the callers keep start and stop apart from the probes.
#include <cstddef>
#include <optional>
#include <string>

#include "tablebases/folder.h"
#include "tablebases/probe_position.h"

namespace tarn::tablebases::library {

// Was the real library built in?
bool present();

struct Started {
    // Why nothing could be opened; empty when the tables are open.
    std::string error;
    // The most pieces of any set found.
    int largestPieces = 0;
};

// Opens the tables of one checked folder with a cache of cacheBytes.
Started start(const TableFolder& folder, std::size_t cacheBytes);
// Closes what start opened; harmless when nothing is open.
void stop();

// The distance to mate (withDistance) or the result alone, or nothing where the
// tables have no answer.
std::optional<LibraryAnswer> probe(const ProbePosition& position, bool withDistance);

}  // namespace tarn::tablebases::library
