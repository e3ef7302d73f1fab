#include <algorithm>
#include <iterator>
#include <span>

#include "board/board.h"
#include "board/tables.h"

namespace tarn {

namespace {

const PrecalculatedMoveGeneration& tables = moveTables();

// The rows of the move tables by ray direction.
const Row* const rowsByDirection[8] = {
    tables.northRay, tables.northEastRay, tables.eastRay, tables.southEastRay,
    tables.southRay, tables.southWestRay, tables.westRay, tables.northWestRay};

// The ray directions of each slider.
constexpr int bishopDirections[] = {NORTH_EAST, SOUTH_EAST, SOUTH_WEST, NORTH_WEST};
constexpr int rookDirections[] = {NORTH, SOUTH, EAST, WEST};
constexpr int queenDirections[] = {NORTH, NORTH_EAST, EAST, SOUTH_EAST,
                                   SOUTH, SOUTH_WEST, WEST, NORTH_WEST};

// The directions of a bishop, rook or queen, in generation order.
std::span<const int> slidingDirections(int piece) {
    switch (piece) {
        case BISHOP:
            return bishopDirections;
        case ROOK:
            return rookDirections;
        default:
            return queenDirections;
    }
}

// The conditions of one castling.
struct Castling {
    int right;
    int rookSquare;
    int emptySquares[3];
    int safeSquares[3];
    int kingTo;
};

constexpr int NONE = -1;

// The reference: makes the move, asks the full attack test for both kings, takes it back.
// Sets givesCheck of a legal move.
bool testByMaking(Board& board, Move& slot) {
    board.makeMove(slot);
    const int s = slot.colour;
    const bool legal = !board.isAttacked(board.kingSquare[s], s);
    if (legal) slot.givesCheck = board.isAttacked(board.kingSquare[1 - s], 1 - s) ? 1 : 0;
    board.unmakeMove();
    return legal;
}

constexpr Castling castlings[2][2] = {
    {{CASTLE_KING_SIDE, 7, {5, 6, NONE}, {4, 5, 6}, 6},
     {CASTLE_QUEEN_SIDE, 0, {1, 2, 3}, {4, 3, 2}, 2}},
    {{CASTLE_KING_SIDE, 63, {61, 62, NONE}, {60, 61, 62}, 62},
     {CASTLE_QUEEN_SIDE, 56, {57, 58, 59}, {60, 59, 58}, 58}},
};

}  // namespace

MoveList Board::generateMoves() const {
    return generate<false>(nullptr);
}

MoveList Board::generateCaptures() const {
    return generate<true>(nullptr);
}

MoveList Board::generateMovesWithFullTests() const {
    Board scratch = *this;
    return generate<false>(&scratch);
}

// Walks the own pieces from a1 to h8 (the set bits, lowest first) and adds each one's moves in the
// fixed order.
template <bool capturesOnly>
MoveList Board::generate(Board* scratch) const {
    const int s = sideToMove;
    const bool quickTests = scratch == nullptr;
    const GenerationContext context{scratch, quickTests && !isAttacked(kingSquare[s], s),
                                    quickTests && !isAttacked(kingSquare[1 - s], 1 - s)};
    MoveList list;
    for (SquareSet own = colourSets[s]; own != 0; own &= own - 1) {
        const int square = std::countr_zero(own);
        switch (pieces[square]) {
            case PAWN:
                addPawnMoves<capturesOnly>(context, list, square);
                break;
            case KNIGHT:
                // Captures only: no row to walk when no enemy stands on a target.
                if (!capturesOnly || (KNIGHT_JUMPS[square] & colourSets[1 - s]) != 0) {
                    addStepMoves<capturesOnly>(context, list, square, tables.knightTargets[square]);
                }
                break;
            case BISHOP:
            case ROOK:
            case QUEEN:
                for (const int direction : slidingDirections(pieces[square])) {
                    if constexpr (capturesOnly) {
                        addRayCapture(context, list, square, direction);
                    } else {
                        addRayMoves(context, list, square, rowsByDirection[direction][square]);
                    }
                }
                break;
            case KING:
                if (!capturesOnly || (KING_STEPS[square] & colourSets[1 - s]) != 0) {
                    addStepMoves<capturesOnly>(context, list, square, tables.kingTargets[square]);
                }
                if (!capturesOnly) addCastlings(context, list);
                break;
            default:
                break;
        }
    }
    return list;
}

// Pushes, then the two diagonal captures, then en passant.
template <bool capturesOnly>
void Board::addPawnMoves(const GenerationContext& context, MoveList& list, int square) const {
    const int s = sideToMove;
    const int enemy = 1 - s;
    const int file = fileOf(square);
    const int forward = s == WHITE ? 8 : -8;
    if (!capturesOnly && colours[square + forward] == EMPTY) {
        addMove(context, list, square, square + forward, PAWN, 0, 0);
        const bool onStartRank = s == WHITE ? square <= 15 : square > 47;
        if (onStartRank && colours[square + 2 * forward] == EMPTY) {
            addMove(context, list, square, square + 2 * forward, PAWN, 0, 0);
        }
    }
    // White takes towards the a-file first, black towards the h-file first.
    const int firstSide = s == WHITE ? -1 : 1;
    for (const int side : {firstSide, -firstSide}) {
        if (file + side < 0 || file + side > 7) continue;
        const int to = square + forward + side;
        if (colours[to] == enemy) addMove(context, list, square, to, PAWN, 1, 0);
    }
    if (rankOf(square) == (s == WHITE ? 4 : 3) && enPassantFile != NO_EN_PASSANT) {
        for (const int side : {firstSide, -firstSide}) {
            if (file + side != enPassantFile) continue;
            // Always true after a double step; a side to move set by hand may not match.
            const int victim = square + side;
            const bool pawnToTake = colours[victim] == enemy && pieces[victim] == PAWN;
            if (pawnToTake && colours[square + forward + side] == EMPTY) {
                addMove(context, list, square, square + forward + side, PAWN, 1, 0);
            }
            break;
        }
    }
}

// Knight and king targets: a quiet move to an empty square, a capture of an enemy piece.
template <bool capturesOnly>
void Board::addStepMoves(const GenerationContext& context, MoveList& list, int square,
                         const std::int32_t* row) const {
    const int piece = pieces[square];
    for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
        const int to = row[slot];
        if (colours[to] == EMPTY) {
            if (!capturesOnly) addMove(context, list, square, to, piece, 0, 0);
        } else if (colours[to] != sideToMove) {
            addMove(context, list, square, to, piece, 1, 0);
        }
    }
}

// One slider ray: quiet moves up to the first piece, which is captured when it is an enemy.
void Board::addRayMoves(const GenerationContext& context, MoveList& list, int square,
                        const std::int32_t* row) const {
    const int piece = pieces[square];
    for (int slot = 0; row[slot] != ROW_END; ++slot) {
        const int to = row[slot];
        if (colours[to] == EMPTY) {
            addMove(context, list, square, to, piece, 0, 0);
            continue;
        }
        if (colours[to] != sideToMove) addMove(context, list, square, to, piece, 1, 0);
        return;
    }
}

// The capture of one slider ray: the first piece met, when it is an enemy.
void Board::addRayCapture(const GenerationContext& context, MoveList& list, int square,
                          int direction) const {
    const SquareSet onRay = RAY[direction][square] & occupied();
    if (onRay == 0) return;
    const int target = nearestOnRay(onRay, direction);
    if (colours[target] != sideToMove) addMove(context, list, square, target, pieces[square], 1, 0);
}

// Short castling, then long, when the right, the rook, the empty and the safe squares allow.
void Board::addCastlings(const GenerationContext& context, MoveList& list) const {
    const int s = sideToMove;
    const int kingFrom = s == WHITE ? 4 : 60;
    if (kingSquare[s] != kingFrom) return;
    for (const Castling& castling : castlings[s]) {
        if (!(castlingRights[s] & castling.right)) continue;
        if (colours[castling.rookSquare] != s || pieces[castling.rookSquare] != ROOK) continue;
        const auto isEmpty = [this](int square) {
            return square == NONE || colours[square] == EMPTY;
        };
        const auto isSafe = [this, s](int square) { return !isAttacked(square, s); };
        const bool allowed =
            std::all_of(std::begin(castling.emptySquares), std::end(castling.emptySquares),
                        isEmpty) &&
            std::all_of(std::begin(castling.safeSquares), std::end(castling.safeSquares), isSafe);
        if (allowed) addMove(context, list, kingFrom, castling.kingTo, KING, 0, castling.right);
    }
}

// One candidate, or the four promotions of a pawn reaching the last rank.
void Board::addMove(const GenerationContext& context, MoveList& list, int from, int to, int piece,
                    int isCapture, int castle) const {
    const int rank = rankOf(to);
    if (piece == PAWN && (rank == 0 || rank == 7)) {
        for (const int promotion : {QUEEN, ROOK, BISHOP, KNIGHT}) {
            addIfLegal(context, list, from, to, piece, castle, isCapture, 1, promotion);
        }
    } else {
        addIfLegal(context, list, from, to, piece, castle, isCapture, 0, 0);
    }
}

// Fills the next slot and keeps it when the own king is safe after it.
void Board::addIfLegal(const GenerationContext& context, MoveList& list, int from, int to,
                       int piece, int castle, int isCapture, int isPromotion,
                       int promotionPiece) const {
    // Unreachable from any position a FEN or a game can give (218 moves at most); the
    // check keeps a board edited by hand from writing past the list.
    if (list.count == MAX_MOVES) return;
    const int s = sideToMove;
    Move& slot = list.moves[static_cast<std::size_t>(list.count)];
    slot.to = static_cast<std::int8_t>(to);
    slot.from = static_cast<std::int8_t>(from);
    slot.piece = static_cast<std::int8_t>(piece);
    slot.colour = static_cast<std::int8_t>(s);
    slot.promotionPiece = static_cast<std::int8_t>(promotionPiece);
    slot.castle = static_cast<std::int8_t>(castle);
    slot.isCapture = static_cast<std::int8_t>(isCapture);
    slot.isPromotion = static_cast<std::int8_t>(isPromotion);
    slot.targetColour = colours[to];
    slot.capturedPiece = !isCapture ? 0 : (colours[to] == EMPTY ? PAWN : pieces[to]);
    slot.score = isCapture && !isAttacked(to, s) ? 1 : 0;
    slot.givesCheck = 0;
    bool legal;
    if (context.scratch != nullptr) {
        legal = testByMaking(*context.scratch, slot);
    } else {
        legal = castle ? testCastlingOnSets(slot) : testOnSets(context, slot);
    }
    if (legal) ++list.count;
}

namespace {

// Does a slider of `sliders` (rooks and queens on straight lines, bishops and queens on
// diagonals) stand first on the line from `square` through `through`?
bool sliderThrough(int square, int through, SquareSet occupied, SquareSet straight,
                   SquareSet diagonal) {
    const int direction = DIRECTION_BETWEEN[square][through];
    if (direction == NO_DIRECTION) return false;
    const SquareSet sliders = isDiagonal(direction) ? diagonal : straight;
    const SquareSet onRay = RAY[direction][square] & occupied;
    return (onRay & sliders) != 0 && (bitOf(nearestOnRay(onRay, direction)) & sliders) != 0;
}

// Does `piece` on `from` attack `target`, with `occupied` the squares that block?
bool pieceAttacks(int piece, int colour, int from, int target, SquareSet occupied) {
    const SquareSet fromBit = bitOf(from);
    switch (piece) {
        case PAWN:
            return (PAWN_ATTACKERS[colour][target] & fromBit) != 0;
        case KNIGHT:
            return (KNIGHT_JUMPS[target] & fromBit) != 0;
        case KING:
            return (KING_STEPS[target] & fromBit) != 0;
        default: {
            const int direction = DIRECTION_BETWEEN[target][from];
            if (direction == NO_DIRECTION) return false;
            if (piece != QUEEN && isDiagonal(direction) != (piece == BISHOP)) return false;
            return (rayBefore(target, direction, from) & occupied) == 0;
        }
    }
}

}  // namespace

// The same answers without making the move: the board it would leave differs from this one
// only on its from and to squares (and the taken pawn's square of en passant), and the
// attack tests are asked of the square sets of that board.
//
// While the own king stands safe, a move other than the king's can expose it only along
// the line from the king through the square it leaves. While the enemy king stands safe,
// only the moved piece, or a line from the king through the square it leaves, can check
// it. En passant empties a third square and takes the full tests.
bool Board::testOnSets(const GenerationContext& context, Move& slot) const {
    const int s = slot.colour;
    const SquareSet fromBit = bitOf(slot.from);
    const SquareSet toBit = bitOf(slot.to);
    const int ownKing = slot.piece == KING ? slot.to : kingSquare[s];
    const int enemyKing = kingSquare[1 - s];
    const bool enPassant = slot.isEnPassant();
    SquareSet after = (occupied() ^ fromBit) | toBit;
    SquareSet victim = 0;
    if (enPassant) {
        victim = bitOf(makeSquare(fileOf(slot.to), rankOf(slot.from)));
        after ^= victim;
    }

    const SquareSet* opponent = pieceSets[1 - s];
    if (context.ownKingSafe && slot.piece != KING && !enPassant) {
        // A piece taken on `to` is gone; the own piece there blocks the line.
        const SquareSet straight = (opponent[ROOK] | opponent[QUEEN]) & ~toBit;
        const SquareSet diagonal = (opponent[BISHOP] | opponent[QUEEN]) & ~toBit;
        if (sliderThrough(ownKing, slot.from, after, straight, diagonal)) return false;
    } else {
        SquareSet taken[6];
        if (slot.isCapture) {
            std::copy(opponent, opponent + 6, taken);
            taken[slot.capturedPiece] ^= enPassant ? victim : toBit;
            opponent = taken;
        }
        if (attackedBy(ownKing, 1 - s, opponent, after)) return false;
    }

    const SquareSet* own = pieceSets[s];
    const int placed = slot.isPromotion ? slot.promotionPiece : slot.piece;
    if (context.enemyKingSafe && !enPassant) {
        // The own sets still hold the mover on `from`, which is empty on `after`.
        const SquareSet straight = own[ROOK] | own[QUEEN];
        const SquareSet diagonal = own[BISHOP] | own[QUEEN];
        slot.givesCheck = pieceAttacks(placed, s, slot.to, enemyKing, after) ||
                                  sliderThrough(enemyKing, slot.from, after, straight, diagonal)
                              ? 1
                              : 0;
    } else {
        SquareSet mover[6];
        std::copy(own, own + 6, mover);
        mover[slot.piece] ^= fromBit;
        mover[placed] |= toBit;
        slot.givesCheck = attackedBy(enemyKing, s, mover, after) ? 1 : 0;
    }
    return true;
}

// Castling moves the rook too. Its squares were found safe already; the full tests on
// the sets it would leave confirm it and tell whether the rook gives check.
bool Board::testCastlingOnSets(Move& slot) const {
    const int s = slot.colour;
    const int rookFrom = castlings[s][slot.castle == CASTLE_KING_SIDE ? 0 : 1].rookSquare;
    const int rookTo = (slot.from + slot.to) / 2;
    const SquareSet kingMove = bitOf(slot.from) | bitOf(slot.to);
    const SquareSet rookMove = bitOf(rookFrom) | bitOf(rookTo);
    const SquareSet after = occupied() ^ kingMove ^ rookMove;
    if (attackedBy(slot.to, 1 - s, pieceSets[1 - s], after)) return false;
    SquareSet mover[6];
    std::copy(pieceSets[s], pieceSets[s] + 6, mover);
    mover[KING] ^= kingMove;
    mover[ROOK] ^= rookMove;
    slot.givesCheck = attackedBy(kingSquare[1 - s], s, mover, after) ? 1 : 0;
    return true;
}

}  // namespace tarn
