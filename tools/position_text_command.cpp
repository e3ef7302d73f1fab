// datagen-text and datagen-bin: a file of training positions as text for people
// (FEN | score | result, one a line) and back.
#include <fstream>
#include <iostream>

#include "board/board.h"
#include "commands.h"
#include "games/record_file.h"
#include "training/packed_position_file.h"

namespace tarn::tool {

namespace {

// Text goes out in pieces of about this size.
constexpr std::size_t TEXT_CHUNK = 1 << 20;

}  // namespace

// Streams the records through one PackedPosition and one text buffer, so memory stays near the
// chunk size however long the input is.
int datagenTextCommand(const Arguments& args) {
    if (args.size() != 2) return fail("expected IN.bin OUT.txt");
    std::optional<PackedPositionReader> in;
    if (auto error = PackedPositionReader::open(args[0], in)) return fail(*error);
    std::optional<RecordFile> out;
    if (auto error = RecordFile::open(args[1], out)) return fail(*error);
    Board board;
    PackedPosition position;
    std::string text;
    for (std::uint64_t record = 1; in->next(position); ++record) {
        // The board is not read afterwards; the call is here for its error, which stops the run at
        // a record that does not unpack. Records count from 1 in the message.
        if (auto error = unpackPosition(position, board)) {
            return failRun(args[0] + ": position " + std::to_string(record) + ": " + *error);
        }
        text += positionLine(position);
        text += '\n';
        if (text.size() >= TEXT_CHUNK) {
            if (auto error = out->append(text)) return failRun(*error);
            text.clear();
        }
    }
    // next() also returns false when reading fails, so the end of the loop alone does not prove
    // that the whole file was read.
    if (in->error()) return failRun(*in->error());
    if (auto error = out->append(text)) return failRun(*error);
    std::cout << in->recordCount() << " positions to " << args[1] << '\n';
    return 0;
}

int datagenBinCommand(const Arguments& args) {
    if (args.size() != 2) return fail("expected IN.txt OUT.bin");
    std::ifstream in(args[0]);
    if (!in) return fail("cannot read " + args[0]);
    std::optional<PackedPositionWriter> out;
    if (auto error = PackedPositionWriter::create(args[1], out)) return fail(*error);
    Board board;
    std::vector<PackedPosition> positions;
    std::string line;
    // Skipped lines are counted too, so the number in an error message is the line's number in the
    // text file.
    for (long long number = 1; std::getline(in, line); ++number) {
        // Text with CRLF line ends leaves a '\r' behind getline. It goes before the empty test, so
        // that a blank CRLF line is skipped as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The line is parsed straight into the new last element. A failure returns at once, so a
        // half-filled position is never appended to the file.
        positions.emplace_back();
        if (auto error = readPositionLine(line, board, positions.back())) {
            return failRun(args[0] + ":" + std::to_string(number) + ": " + *error);
        }
        if (positions.size() >= TEXT_CHUNK / PACKED_POSITION_BYTES) {
            if (auto error = out->append(positions)) return failRun(*error);
            positions.clear();
        }
    }
    if (in.bad()) return failRun("cannot read " + args[0]);
    // The last batch, smaller than a full one, is still in memory here.
    if (auto error = out->append(positions)) return failRun(*error);
    std::cout << out->recordCount() << " positions to " << args[1] << '\n';
    return 0;
}

}  // namespace tarn::tool
