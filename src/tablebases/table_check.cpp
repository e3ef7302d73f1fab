#include "tablebases/table_check.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "board/board.h"
#include "board/fen.h"
#include "tablebases/library/library.h"
#include "tablebases/probe_position.h"

namespace tarn::tablebases {

namespace {

namespace fs = std::filesystem;

constexpr int SAMPLES = 6;
// A sound table answers in milliseconds; one that sends the library round in
// circles is damaged too.
constexpr unsigned CHILD_SECONDS = 20;
constexpr std::size_t CHILD_CACHE_BYTES = 1 << 20;

// The file's material: the name up to its first '.'.
std::string materialOf(const std::string& file) {
    return file.substr(0, file.find('.'));
}

bool isPiece(char c) {
    return std::string_view("kqrbnp").find(c) != std::string_view::npos;
}

std::optional<TablebaseValue> probe(const Board& board, bool withDistance) {
    const ProbePosition position = probePositionOf(board);
    const auto answer = library::probe(position, withDistance);
    if (!answer) return std::nullopt;
    return forSideToMove(*answer, position.sideToMove);
}

// The position's answer agrees with itself (distance and result alone) and with
// the moves that stay in the same table without an en-passant right: none of
// those is better for the side to move, and where every move stays, the best of
// them is the answer.
bool agrees(Board& board) {
    const auto value = probe(board, true);
    const auto wdl = probe(board, false);
    if (!value || !wdl || wdl->wdl != value->wdl) return false;
    std::optional<TablebaseValue> best;
    bool everyMoveStays = true;
    const MoveList moves = board.generateMoves();
    for (const Move& move : moves) {
        // Captures and promotions lead to other tables; a double step may give an
        // en-passant right, which the tables weigh and a plain probe does not.
        const bool doubleStep = move.piece == PAWN && std::abs(move.to - move.from) == 16;
        if (move.isCapture || move.isPromotion || doubleStep) {
            everyMoveStays = false;
            continue;
        }
        board.makeMove(move);
        const auto after = probe(board, true);
        board.unmakeMove();
        if (!after) return false;
        const TablebaseValue mine = valueBefore(*after);
        if (!best || preference(mine) > preference(*best)) best = mine;
    }
    if (!best) return true;  // only captures and promotions: other tables
    if (preference(*best) > preference(*value)) return false;
    return !everyMoveStays || *best == *value;
}

// The child's whole work: 0 when every sample agrees.
int checkAlone(const TableFolder& single, const std::string& material) {
    if (!library::start(single, CHILD_CACHE_BYTES).error.empty()) return 1;
    auto board = std::make_unique<Board>();
    const std::vector<std::string> samples = samplePositions(material, SAMPLES);
    if (samples.empty()) return 1;
    for (const std::string& fen : samples) {
        if (setFromFen(*board, fen) || !agrees(*board)) return 1;
    }
    return 0;
}

}  // namespace

std::vector<std::string> tableFiles(const TableFolder& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder.path, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string name = entry->path().filename().string();
        if (compressionOf(name) == folder.compression) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> samplePositions(const std::string& material, int count) {
    const std::size_t second = material.find('k', 1);
    if (material.size() < 2 || material[0] != 'k' || second == std::string::npos ||
        !std::all_of(material.begin(), material.end(), isPiece))
        return {};
    std::vector<std::string> fens;
    auto board = std::make_unique<Board>();
    // A fixed walk over the squares: the same samples on every machine.
    std::uint32_t draw = 12345;
    const auto next = [&draw] {
        draw = draw * 1103515245u + 12345u;
        return static_cast<int>((draw >> 16) % 64);
    };
    for (int attempt = 0; attempt < 1000 && static_cast<int>(fens.size()) < count; ++attempt) {
        char squares[64];
        std::fill(std::begin(squares), std::end(squares), '.');
        bool placed = true;
        for (std::size_t i = 0; i < material.size() && placed; ++i) {
            const int square = next();
            const bool pawnRank = square < 8 || square >= 56;
            placed = squares[square] == '.' && !(material[i] == 'p' && pawnRank);
            const char piece = material[i];
            squares[square] = i < second ? static_cast<char>(piece - 'a' + 'A') : piece;
        }
        if (!placed) continue;
        std::string fen = placementField(std::string_view(squares, 64));
        fen += fens.size() % 2 == 0 ? " w - - 0 1" : " b - - 0 1";
        if (setFromFen(*board, fen)) continue;
        // The side that has just moved cannot stand in check.
        const int waiting = 1 - board->sideToMove;
        if (board->isAttacked(board->kingSquare[waiting], waiting)) continue;
        fens.push_back(fen);
    }
    return fens;
}

bool isSoundTable(const TableFolder& folder, const std::string& file) {
    std::string pattern = (fs::temp_directory_path() / "tarn-table-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    const fs::path alone = pattern;
    std::error_code error;
    fs::create_symlink(fs::path(folder.path) / file, alone / file, error);
    bool sound = false;
    if (!error) {
        const TableFolder single{alone.string(), folder.compression};
        const std::string material = materialOf(file);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(CHILD_SECONDS);
            ::_exit(checkAlone(single, material));
        }
        int status = 0;
        if (child > 0) {
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            sound = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    fs::remove_all(alone, error);
    return sound;
}

}  // namespace tarn::tablebases
