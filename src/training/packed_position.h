#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// The game's result as a record holds it, from White's side.
enum class GameResult : std::uint8_t { BLACK_WON = 0, DRAW = 1, WHITE_WON = 2 };

inline constexpr std::size_t PACKED_POSITION_BYTES = 32;
inline constexpr std::uint8_t NO_EN_PASSANT_NIBBLE = 15;

// One training position: the board in 32 bytes with the search's score and the game's
// result, both from White's side. The fields are the record's, in its order.
struct PackedPosition {
    // Bit s set when square s (a1 = 0) holds a piece.
    std::uint64_t occupancy = 0;
    // One nibble (colour * 6 + piece) per occupied square in ascending order, low nibble
    // first; unused nibbles 0.
    std::array<std::uint8_t, 16> pieces{};
    std::int16_t score = 0;
    std::uint8_t result = static_cast<std::uint8_t>(GameResult::DRAW);
    std::uint8_t sideToMove = 0;
    std::uint8_t halfmoveClock = 0;
    // Low nibble the castling rights (1 K, 2 Q, 4 k, 8 q); high nibble the en-passant
    // file, or 15 for none.
    std::uint8_t castlingAndEnPassant = NO_EN_PASSANT_NIBBLE << 4;
    std::uint16_t fullmoveNumber = 1;

    bool operator==(const PackedPosition&) const = default;
};

using PackedBytes = std::array<std::uint8_t, PACKED_POSITION_BYTES>;

// The record's bytes, little-endian whatever the machine; and back, unchecked.
PackedBytes encodePosition(const PackedPosition& position);
PackedPosition decodePosition(std::span<const std::uint8_t, PACKED_POSITION_BYTES> bytes);

// What a record holds beside the board. The clocks saturate at the record's widths.
struct PositionLabel {
    int whiteScore = 0;
    GameResult result = GameResult::DRAW;
    int halfmoveClock = 0;
    int fullmoveNumber = 1;
};

// The board as it stands, with its label.
PackedPosition packPosition(const Board& board, const PositionLabel& label);

// A FEN (its clocks read, 0 and 1 when left out) with a score and result, set up on
// `board` (a work board the caller keeps: building one reseeds the shared generator);
// the reason when the FEN is refused or a value does not fit the record.
std::optional<std::string> packFen(std::string_view fen, int whiteScore, GameResult result,
                                   Board& board, PackedPosition& position);

// The reason a record's fields cannot describe a position (a piece code beyond 11, a
// stray nibble, more than 32 pieces, a bad result, side or en-passant file), or nothing.
// The placement itself is checked by unpackPosition.
std::optional<std::string> checkPackedFields(const PackedPosition& position);

// The record's position as a FEN with both clocks; the fields must pass the check.
std::string fenOfPacked(const PackedPosition& position);

// Sets the board to the record's position; the reason when it is refused (the board
// is then left as it was).
std::optional<std::string> unpackPosition(const PackedPosition& position, Board& board);

// "1-0", "1/2-1/2" or "0-1"; and back.
std::string_view resultText(GameResult result);
std::optional<GameResult> readResultText(std::string_view text);

// The text form for people, `FEN | score | result`; the record must unpack.
std::string positionLine(const PackedPosition& position);
// The same read back onto `board`, as packFen does; the reason when it is malformed.
std::optional<std::string> readPositionLine(std::string_view line, Board& board,
                                            PackedPosition& position);

}  // namespace tarn
