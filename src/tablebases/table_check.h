#pragma once

#include <string>
#include <vector>

#include "tablebases/folder.h"

namespace tarn::tablebases {

// The table files of a folder in its scheme, by name ("kqk.gtb.cp4"), sorted.
std::vector<std::string> tableFiles(const TableFolder& folder);

// Does this table file of the folder answer probes soundly? The probing library
// reads a damaged file (random bytes, zeros, cut short) past its ends and takes
// the process down with it: the file is tried in a child process of its own,
// alone in a folder of links, on positions of its material whose answers must
// agree with those of the moves out of them.
bool isSoundTable(const TableFolder& folder, const std::string& file);

// Positions of a table's material ("kqkr": white king and queen against black
// king and rook), legal, either side to move; none for a name of no material.
std::vector<std::string> samplePositions(const std::string& material, int count);

}  // namespace tarn::tablebases
