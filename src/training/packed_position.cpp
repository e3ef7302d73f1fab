/*
 * Converts positions between a packed record, its little-endian bytes and a text line of FEN,
 * score and result. packFen goes from text through a Board to the record; unpackPosition goes back
 * by writing a FEN and handing it to setFromFen. The piece codes carry no squares: the n-th code
 * belongs to the n-th occupied square counted from square 0, an order packPosition writes and
 * placementOf relies on. fenOfPacked and positionLine expect a record that checkPackedFields
 * accepts, since they look letters up by its codes.
 */
#include "training/packed_position.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

using Error = std::optional<std::string>;

// Indexed by colour * 6 + piece, the code packPosition stores: 0 prints P and 11 prints k.
constexpr char PIECE_LETTERS[] = "PNBRQKpnbrqk";
constexpr int CASTLING_BITS[2][2] = {{1, 2}, {4, 8}};  // [colour][king side, queen side]
constexpr std::string_view FIELD_SEPARATOR = " | ";

// Two codes share a byte, the even index in the low half: index 5 is the high half of byte 2.
std::uint8_t nibbleAt(const PackedPosition& position, int index) {
    const std::uint8_t byte = position.pieces[static_cast<std::size_t>(index / 2)];
    return static_cast<std::uint8_t>(index % 2 == 0 ? byte & 15 : byte >> 4);
}

template <typename Value>
void putLittleEndian(PackedBytes& bytes, std::size_t offset, Value value) {
    // Made unsigned so that the shifts bring in zeros. A score of -2 becomes 0xfffe and is stored
    // as fe, ff, whatever the machine's own byte order.
    auto bits = static_cast<std::make_unsigned_t<Value>>(value);
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits & 0xff);
        bits = static_cast<std::make_unsigned_t<Value>>(bits >> 8);
    }
}

template <typename Value>
Value getLittleEndian(std::span<const std::uint8_t, PACKED_POSITION_BYTES> bytes,
                      std::size_t offset) {
    std::make_unsigned_t<Value> bits = 0;
    // Runs from the highest byte down, each step pushing the earlier ones up: ff, then fe, make
    // 0xfffe, which the last cast turns back into -2.
    for (std::size_t i = sizeof(Value); i-- > 0;) {
        bits = static_cast<std::make_unsigned_t<Value>>((bits << 8) | bytes[offset + i]);
    }
    return static_cast<Value>(bits);
}

// The board's rights in the record's four bits.
int castlingBits(const Board& board) {
    int bits = 0;
    for (const int colour : {WHITE, BLACK}) {
        // The board's flags are translated one by one, so their values can change without changing
        // the record.
        if (board.castlingRights[colour] & CASTLE_KING_SIDE) bits |= CASTLING_BITS[colour][0];
        if (board.castlingRights[colour] & CASTLE_QUEEN_SIDE) bits |= CASTLING_BITS[colour][1];
    }
    return bits;
}

// Ranks from the eighth down; a piece's nibble is found by the occupied squares below it.
std::string placementOf(const PackedPosition& position) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int square = makeSquare(file, rank);
            if (!(position.occupancy >> square & 1)) {
                ++empty;
                continue;
            }
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            // The mask keeps the squares below this one. With squares 0, 4 and 12 occupied, square
            // 12 counts two below it and takes code 2.
            const int index = std::popcount(position.occupancy & ((1ULL << square) - 1));
            text += PIECE_LETTERS[nibbleAt(position, index)];
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    return text;
}

std::string castlingText(int bits) {
    std::string text;
    if (bits & 1) text += 'K';
    if (bits & 2) text += 'Q';
    if (bits & 4) text += 'k';
    if (bits & 8) text += 'q';
    return text.empty() ? "-" : text;
}

// The FEN's two clocks, when it has them.
Error readClocks(std::string_view fen, PositionLabel& label) {
    const std::vector<std::string_view> fields = splitWords(fen);
    // The clocks are the fifth and sixth fields. A FEN that stops after four leaves the label's
    // defaults in place.
    if (fields.size() > 4) {
        // Read strictly: "300", "-1" and "+5" are errors here, where packPosition would clamp a
        // number out of range.
        const auto clock = readNumber<int>(fields[4], 0, std::numeric_limits<std::uint8_t>::max());
        if (!clock) return "halfmove clock must be 0 to 255";
        label.halfmoveClock = *clock;
    }
    if (fields.size() > 5) {
        const auto move = readNumber<int>(fields[5], 0, std::numeric_limits<std::uint16_t>::max());
        if (!move) return "fullmove number must be 0 to 65535";
        label.fullmoveNumber = *move;
    }
    return std::nullopt;
}

}  // namespace

// The record's layout: occupancy in bytes 0 to 7, piece codes from 8 to 23, score at 24, four
// single bytes from 26, and the fullmove number at 30. decodePosition must mirror any change.
PackedBytes encodePosition(const PackedPosition& position) {
    PackedBytes bytes{};
    putLittleEndian(bytes, 0, position.occupancy);
    for (std::size_t i = 0; i < position.pieces.size(); ++i) bytes[8 + i] = position.pieces[i];
    putLittleEndian(bytes, 24, position.score);
    bytes[26] = position.result;
    bytes[27] = position.sideToMove;
    bytes[28] = position.halfmoveClock;
    bytes[29] = position.castlingAndEnPassant;
    putLittleEndian(bytes, 30, position.fullmoveNumber);
    return bytes;
}

// Accepts any bytes; whether the fields make sense is for checkPackedFields to say.
PackedPosition decodePosition(std::span<const std::uint8_t, PACKED_POSITION_BYTES> bytes) {
    PackedPosition position;
    position.occupancy = getLittleEndian<std::uint64_t>(bytes, 0);
    for (std::size_t i = 0; i < position.pieces.size(); ++i) position.pieces[i] = bytes[8 + i];
    position.score = getLittleEndian<std::int16_t>(bytes, 24);
    position.result = bytes[26];
    position.sideToMove = bytes[27];
    position.halfmoveClock = bytes[28];
    position.castlingAndEnPassant = bytes[29];
    position.fullmoveNumber = getLittleEndian<std::uint16_t>(bytes, 30);
    return position;
}

PackedPosition packPosition(const Board& board, const PositionLabel& label) {
    PackedPosition position;
    int count = 0;
    // Squares must be visited in rising order, as a code's place is all that ties it to its
    // square.
    for (int square = 0; square < 64; ++square) {
        const int colour = board.colours[square];
        if (colour == EMPTY) continue;
        position.occupancy |= 1ULL << square;
        const int nibble = colour * 6 + board.pieces[square];
        // The codes are ORed in, which needs the bytes to start at zero. The third piece (count 2)
        // lands in the low half of byte 1, the fourth in its high half.
        position.pieces[static_cast<std::size_t>(count / 2)] |=
            static_cast<std::uint8_t>(nibble << (count % 2 * 4));
        ++count;
    }
    // Clamped, so 40000 becomes 32767; packFen refuses such a score before it gets here.
    position.score = static_cast<std::int16_t>(
        std::clamp(label.whiteScore, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                   static_cast<int>(std::numeric_limits<std::int16_t>::max())));
    position.result = static_cast<std::uint8_t>(label.result);
    position.sideToMove = static_cast<std::uint8_t>(board.sideToMove);
    position.halfmoveClock = static_cast<std::uint8_t>(std::clamp(label.halfmoveClock, 0, 255));
    const int enPassant =
        board.enPassantFile == NO_EN_PASSANT ? NO_EN_PASSANT_NIBBLE : board.enPassantFile;
    // Castling takes the low four bits and the en-passant file the high four: all rights with the
    // e file (4) give 0x4f.
    position.castlingAndEnPassant = static_cast<std::uint8_t>(castlingBits(board) | enPassant << 4);
    position.fullmoveNumber =
        static_cast<std::uint16_t>(std::clamp(label.fullmoveNumber, 0, 65535));
    return position;
}

std::optional<std::string> packFen(std::string_view fen, int whiteScore, GameResult result,
                                   Board& board, PackedPosition& position) {
    PositionLabel label{.whiteScore = whiteScore, .result = result};
    if (whiteScore < std::numeric_limits<std::int16_t>::min() ||
        whiteScore > std::numeric_limits<std::int16_t>::max()) {
        return "score " + std::to_string(whiteScore) + " does not fit 16 bits";
    }
    if (Error error = readClocks(fen, label)) return error;
    if (Error error = setFromFen(board, fen)) return error;
    // Reached only after the score, the clocks and the FEN have passed, so an error leaves
    // `position` as it was.
    position = packPosition(board, label);
    return std::nullopt;
}

// Tests the range of each coded field, not whether the pieces make a legal position.
std::optional<std::string> checkPackedFields(const PackedPosition& position) {
    const int count = std::popcount(position.occupancy);
    // Comes first because the record has room for 32 codes, one for each occupied square.
    if (count > 32) return "more than 32 pieces (" + std::to_string(count) + ")";
    for (int index = 0; index < 32; ++index) {
        const int nibble = nibbleAt(position, index);
        if (index < count && nibble > 11) return "piece code " + std::to_string(nibble);
        // Unused codes must be zero, so that leftovers cannot make two records of one position
        // differ.
        if (index >= count && nibble != 0) return "a piece code past the last piece";
    }
    if (position.result > 2) return "result " + std::to_string(position.result);
    if (position.sideToMove > 1) return "side to move " + std::to_string(position.sideToMove);
    const int enPassant = position.castlingAndEnPassant >> 4;
    if (enPassant > 7 && enPassant != NO_EN_PASSANT_NIBBLE) {
        return "en-passant file " + std::to_string(enPassant);
    }
    return std::nullopt;
}

std::string fenOfPacked(const PackedPosition& position) {
    const bool whiteToMove = position.sideToMove == WHITE;
    std::string fen = placementOf(position);
    fen += whiteToMove ? " w " : " b ";
    fen += castlingText(position.castlingAndEnPassant & 15);
    const int enPassant = position.castlingAndEnPassant >> 4;
    if (enPassant == NO_EN_PASSANT_NIBBLE) {
        fen += " -";
    } else {
        fen += ' ';
        fen += static_cast<char>('a' + enPassant);
        // The record keeps just the file, as the rank follows from the side to move: with White to
        // move, Black made the double step, so the target is on the sixth rank.
        fen += whiteToMove ? '6' : '3';
    }
    fen += ' ' + std::to_string(position.halfmoveClock);
    fen += ' ' + std::to_string(position.fullmoveNumber);
    return fen;
}

std::optional<std::string> unpackPosition(const PackedPosition& position, Board& board) {
    // The check must come before fenOfPacked, which uses the piece codes as indexes into
    // PIECE_LETTERS.
    if (Error error = checkPackedFields(position)) return error;
    return setFromFen(board, fenOfPacked(position));
}

std::string_view resultText(GameResult result) {
    switch (result) {
        case GameResult::WHITE_WON:
            return "1-0";
        case GameResult::BLACK_WON:
            return "0-1";
        case GameResult::DRAW:
            // The draw's text stands after the switch, so that every path returns one.
            break;
    }
    return "1/2-1/2";
}

std::optional<GameResult> readResultText(std::string_view text) {
    // Compares with resultText's own output, so that reading and writing cannot drift apart.
    for (const GameResult result :
         {GameResult::BLACK_WON, GameResult::DRAW, GameResult::WHITE_WON}) {
        if (text == resultText(result)) return result;
    }
    return std::nullopt;
}

std::string positionLine(const PackedPosition& position) {
    std::string line = fenOfPacked(position);
    line += FIELD_SEPARATOR;
    line += std::to_string(position.score);
    line += FIELD_SEPARATOR;
    line += resultText(static_cast<GameResult>(position.result));
    return line;
}

std::optional<std::string> readPositionLine(std::string_view line, Board& board,
                                            PackedPosition& position) {
    const std::size_t first = line.find('|');
    // Without a first bar, second is npos as well, so the test below catches no bar and one bar
    // alike; its other half refuses a third.
    const std::size_t second = first == std::string_view::npos ? first : line.find('|', first + 1);
    if (second == std::string_view::npos || line.find('|', second + 1) != std::string_view::npos) {
        return "a line must read FEN | score | result";
    }
    const std::vector<std::string_view> scoreWords =
        splitWords(line.substr(first + 1, second - first - 1));
    const std::vector<std::string_view> resultWords = splitWords(line.substr(second + 1));
    // Exactly one word is taken, so "12 30" is refused and not read as 12. A number that fits an
    // int but not 16 bits gets through here and is refused by packFen.
    const auto score = scoreWords.size() == 1 ? readNumber<int>(scoreWords[0]) : std::nullopt;
    if (!score) return "the score must be a whole number of centipawns";
    const auto result =
        resultWords.size() == 1 ? readResultText(resultWords[0]) : std::optional<GameResult>{};
    if (!result) return "the result must be 1-0, 1/2-1/2 or 0-1";
    return packFen(line.substr(0, first), *score, *result, board, position);
}

}  // namespace tarn
