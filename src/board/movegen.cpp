#include <algorithm>
#include <iterator>
#include <span>

#include "board/board.h"
#include "board/slider_attacks.h"
#include "board/tables.h"

namespace tarn {

namespace {

const PrecalculatedMoveGeneration& tables = moveTables();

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

// The squares a piece on `square` attacks with `occupied` blocking.
SquareSet attacksOf(int piece, int colour, int square, SquareSet occupied) {
    switch (piece) {
        case PAWN:
            // A pawn attacks the squares from which an enemy pawn would attack it.
            return PAWN_ATTACKERS[1 - colour][square];
        case KNIGHT:
            return KNIGHT_JUMPS[square];
        case BISHOP:
            return bishopAttacks(square, occupied);
        case ROOK:
            return rookAttacks(square, occupied);
        case QUEEN:
            return queenAttacks(square, occupied);
        default:
            return KING_STEPS[square];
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

constexpr Castling castlings[2][2] = {
    {{CASTLE_KING_SIDE, 7, {5, 6, NONE}, {4, 5, 6}, 6},
     {CASTLE_QUEEN_SIDE, 0, {1, 2, 3}, {4, 3, 2}, 2}},
    {{CASTLE_KING_SIDE, 63, {61, 62, NONE}, {60, 61, 62}, 62},
     {CASTLE_QUEEN_SIDE, 56, {57, 58, 59}, {60, 59, 58}, 58}},
};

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

// One generation: what it knows of the position before its first candidate, and the list
// it fills. The board is only read. The reference makes every candidate on a scratch board
// and asks the full attack test; the quick generator judges candidates from the checks and
// pins found once here, and gives the same lists.
template <bool capturesOnly, bool reference>
class Generator {
  public:
    Generator(const Board& board, Board* scratch, MoveList& list)
        : board_(board), scratch_(scratch), list_(list) {
        const int s = board.sideToMove;
        us_ = s;
        occupied_ = board.occupied();
        enemies_ = board.colourSets[1 - s];
        king_ = board.kingSquare[s];
        enemyKing_ = board.kingSquare[1 - s];
        if constexpr (!reference) findChecksAndPins();
    }

    // Fills the list.
    void run() {
        for (SquareSet own = board_.colourSets[us_]; own != 0; own &= own - 1) {
            const int square = std::countr_zero(own);
            switch (board_.pieces[square]) {
                case PAWN:
                    addPawnMoves(square);
                    break;
                case KNIGHT:
                    // Captures only: no row to walk when no enemy stands on a target.
                    if (!capturesOnly || (KNIGHT_JUMPS[square] & enemies_) != 0)
                        addStepMoves(square, KNIGHT, tables.knightTargets[square]);
                    break;
                case BISHOP:
                case ROOK:
                case QUEEN:
                    addSliderMoves(square);
                    break;
                case KING:
                    if (!capturesOnly || (KING_STEPS[square] & enemies_) != 0)
                        addStepMoves(square, KING, tables.kingTargets[square]);
                    if (!capturesOnly) addCastlings();
                    break;
                default:
                    break;
            }
        }
    }

  private:
    void findChecksAndPins() {
        const int s = us_;
        const SquareSet checkers = attackersOf(king_, 1 - s);
        // In check, a move other than the king's must take the checker or stand between.
        if (checkers == 0) {
            evasions_ = ~SquareSet{0};
        } else if ((checkers & (checkers - 1)) == 0) {
            evasions_ = checkers | BETWEEN[king_][std::countr_zero(checkers)];
        } else {
            evasions_ = 0;
        }
        pinned_ = blockersFor(king_, 1 - s, board_.colourSets[s]);
        discoverers_ = blockersFor(enemyKing_, s, board_.colourSets[s]);
        checkSquares_[PAWN] = PAWN_ATTACKERS[s][enemyKing_];
        checkSquares_[KNIGHT] = KNIGHT_JUMPS[enemyKing_];
        checkSquares_[BISHOP] = bishopAttacks(enemyKing_, occupied_);
        checkSquares_[ROOK] = rookAttacks(enemyKing_, occupied_);
        checkSquares_[QUEEN] = checkSquares_[BISHOP] | checkSquares_[ROOK];
        checkSquares_[KING] = 0;
        const SquareSet* own = board_.pieceSets[s];
        enemyKingSafe_ = (checkSquares_[PAWN] & own[PAWN]) == 0 &&
                         (checkSquares_[KNIGHT] & own[KNIGHT]) == 0 &&
                         (checkSquares_[BISHOP] & (own[BISHOP] | own[QUEEN])) == 0 &&
                         (checkSquares_[ROOK] & (own[ROOK] | own[QUEEN])) == 0 &&
                         (KING_STEPS[enemyKing_] & own[KING]) == 0;
    }

    // The pieces of `colour` that attack `square`.
    SquareSet attackersOf(int square, int colour) const {
        const SquareSet* by = board_.pieceSets[colour];
        return (KNIGHT_JUMPS[square] & by[KNIGHT]) | (KING_STEPS[square] & by[KING]) |
               (PAWN_ATTACKERS[colour][square] & by[PAWN]) |
               (bishopAttacks(square, occupied_) & (by[BISHOP] | by[QUEEN])) |
               (rookAttacks(square, occupied_) & (by[ROOK] | by[QUEEN]));
    }

    // The pieces of `among` standing alone between `square` and a slider of `sliderColour`
    // that moves along their line.
    SquareSet blockersFor(int square, int sliderColour, SquareSet among) const {
        const SquareSet* by = board_.pieceSets[sliderColour];
        const SquareSet snipers = (DIAGONAL_LINES[square] & (by[BISHOP] | by[QUEEN])) |
                                  (STRAIGHT_LINES[square] & (by[ROOK] | by[QUEEN]));
        SquareSet blockers = 0;
        for (SquareSet rest = snipers; rest != 0; rest &= rest - 1) {
            const SquareSet between = BETWEEN[square][std::countr_zero(rest)] & occupied_;
            if (between != 0 && (between & (between - 1)) == 0) blockers |= between & among;
        }
        return blockers;
    }

    // Where a piece other than the king on `from` may go and leave its king safe: onto the
    // checker or between when in check, and only along the line to its king when pinned.
    SquareSet allowedFrom(int from) const {
        if constexpr (reference) return ~SquareSet{0};
        SquareSet allowed = evasions_;
        if ((pinned_ & bitOf(from)) != 0) allowed &= RAY[DIRECTION_BETWEEN[king_][from]][king_];
        return allowed;
    }

    // Pushes, then the two diagonal captures, then en passant.
    void addPawnMoves(int from) {
        const int s = us_;
        const int file = fileOf(from);
        const int forward = s == WHITE ? 8 : -8;
        const SquareSet allowed = allowedFrom(from);
        if (!capturesOnly && (occupied_ & bitOf(from + forward)) == 0) {
            if ((allowed & bitOf(from + forward)) != 0) addPawnMove(from, from + forward, 0);
            const bool onStartRank = s == WHITE ? from <= 15 : from > 47;
            const int twoAhead = from + 2 * forward;
            if (onStartRank && (occupied_ & bitOf(twoAhead)) == 0 && (allowed & bitOf(twoAhead)))
                addPawnMove(from, twoAhead, 0);
        }
        // White takes towards the a-file first, black towards the h-file first.
        const int firstSide = s == WHITE ? -1 : 1;
        if (file + firstSide >= 0 && file + firstSide <= 7) {
            const int to = from + forward + firstSide;
            if ((enemies_ & allowed & bitOf(to)) != 0) addPawnMove(from, to, 1);
        }
        if (file - firstSide >= 0 && file - firstSide <= 7) {
            const int to = from + forward - firstSide;
            if ((enemies_ & allowed & bitOf(to)) != 0) addPawnMove(from, to, 1);
        }
        const int enPassantFile = board_.enPassantFile;
        if (rankOf(from) == (s == WHITE ? 4 : 3) && enPassantFile != NO_EN_PASSANT) {
            for (const int side : {firstSide, -firstSide}) {
                if (file + side != enPassantFile) continue;
                // Always true after a double step; a side to move set by hand may not match.
                const int victim = from + side;
                const bool pawnToTake = (board_.pieceSets[1 - s][PAWN] & bitOf(victim)) != 0;
                const int to = from + forward + side;
                if (pawnToTake && (occupied_ & bitOf(to)) == 0) addEnPassant(from, to);
                break;
            }
        }
    }

    // A legal pawn move, or the four promotions of one reaching the last rank.
    void addPawnMove(int from, int to, int isCapture) {
        const int rank = rankOf(to);
        if (rank == 0 || rank == 7) {
            for (const int promotion : {QUEEN, ROOK, BISHOP, KNIGHT})
                add(from, to, PAWN, isCapture, 0, promotion);
        } else {
            add(from, to, PAWN, isCapture, 0, 0);
        }
    }

    // Knight and king targets in row order: a quiet move to an empty square, a capture of
    // an enemy piece.
    void addStepMoves(int from, int piece, const std::int32_t* row) {
        const SquareSet allowed = piece == KING ? ~SquareSet{0} : allowedFrom(from);
        if (allowed == 0) return;
        for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
            const int to = row[slot];
            const SquareSet bit = bitOf(to);
            if ((allowed & bit) == 0) continue;
            if ((occupied_ & bit) == 0) {
                if (!capturesOnly) add(from, to, piece, 0, 0, 0);
            } else if ((enemies_ & bit) != 0) {
                add(from, to, piece, 1, 0, 0);
            }
        }
    }

    // Along each ray in the slider's order: the empty squares nearest first, then the first
    // piece met when it is an enemy.
    void addSliderMoves(int from) {
        const int piece = board_.pieces[from];
        const SquareSet reached = attacksOf(piece, us_, from, occupied_) & allowedFrom(from);
        if (reached == 0) return;
        for (const int direction : slidingDirections(piece)) {
            const SquareSet onRay = reached & RAY[direction][from];
            if constexpr (!capturesOnly) {
                SquareSet quiet = onRay & ~occupied_;
                if (isAscending(direction)) {
                    for (; quiet != 0; quiet &= quiet - 1)
                        add(from, std::countr_zero(quiet), piece, 0, 0, 0);
                } else {
                    for (; quiet != 0; quiet ^= bitOf(63 - std::countl_zero(quiet)))
                        add(from, 63 - std::countl_zero(quiet), piece, 0, 0, 0);
                }
            }
            const SquareSet capture = onRay & enemies_;
            if (capture != 0) add(from, std::countr_zero(capture), piece, 1, 0, 0);
        }
    }

    // Short castling, then long, when the right, the rook, the empty and the safe squares
    // allow.
    void addCastlings() {
        const int s = us_;
        const int kingFrom = s == WHITE ? 4 : 60;
        if (king_ != kingFrom) return;
        for (const Castling& castling : castlings[s]) {
            if (!(board_.castlingRights[s] & castling.right)) continue;
            if ((board_.pieceSets[s][ROOK] & bitOf(castling.rookSquare)) == 0) continue;
            const auto isEmpty = [this](int square) {
                return square == NONE || (occupied_ & bitOf(square)) == 0;
            };
            const auto isSafe = [this, s](int square) { return !board_.isAttacked(square, s); };
            const bool allowed = std::all_of(std::begin(castling.emptySquares),
                                             std::end(castling.emptySquares), isEmpty) &&
                                 std::all_of(std::begin(castling.safeSquares),
                                             std::end(castling.safeSquares), isSafe);
            if (!allowed) continue;
            Move m = candidate(kingFrom, castling.kingTo, KING, 0, castling.right, 0);
            if (reference ? testByMaking(*scratch_, m) : testCastling(m)) push(m);
        }
    }

    void addEnPassant(int from, int to) {
        Move m = candidate(from, to, PAWN, 1, 0, 0);
        if (reference ? testByMaking(*scratch_, m) : testEnPassant(m)) push(m);
    }

    // The move record of a candidate; givesCheck and orderMark are not worked out yet.
    Move candidate(int from, int to, int piece, int isCapture, int castle,
                   int promotionPiece) const {
        Move m;
        m.to = static_cast<std::int8_t>(to);
        m.from = static_cast<std::int8_t>(from);
        m.piece = static_cast<std::int8_t>(piece);
        m.colour = static_cast<std::int8_t>(us_);
        m.promotionPiece = static_cast<std::int8_t>(promotionPiece);
        m.castle = static_cast<std::int8_t>(castle);
        m.isCapture = static_cast<std::int8_t>(isCapture);
        m.isPromotion = promotionPiece != 0 ? 1 : 0;
        m.targetColour = board_.colours[to];
        m.capturedPiece = !isCapture ? 0 : (board_.colours[to] == EMPTY ? PAWN : board_.pieces[to]);
        return m;
    }

    // A candidate other than castling and en passant. The quick generator calls it only
    // for destinations where the own king stays safe, except for the king's own steps.
    // Inlined into every call site, whose constants then fold away (link-time optimisation
    // would otherwise keep it out of line).
    [[gnu::always_inline]] void add(int from, int to, int piece, int isCapture, int castle,
                                    int promotionPiece) {
        if constexpr (reference) {
            Move m = candidate(from, to, piece, isCapture, castle, promotionPiece);
            if (testByMaking(*scratch_, m)) push(m);
        } else {
            if (piece == KING &&
                attackedBy(to, 1 - us_, board_.pieceSets[1 - us_], occupied_ ^ bitOf(from)))
                return;
            const bool check = givesCheck(from, to, piece, promotionPiece);
            const bool undefended = isCapture && (enemyAttacks() & bitOf(to)) == 0;
            const int count = list_.count;
            // Unreachable from any position a FEN or a game can give (218 moves at most);
            // the check keeps a board edited by hand from writing past the list.
            if (count == MAX_MOVES) return;
            // Written field by field in place: cheaper than building a record and copying.
            Move& m = list_.moves[static_cast<std::size_t>(count)];
            const int targetColour = board_.colours[to];
            m.to = static_cast<std::int8_t>(to);
            m.from = static_cast<std::int8_t>(from);
            m.piece = static_cast<std::int8_t>(piece);
            m.colour = static_cast<std::int8_t>(us_);
            m.promotionPiece = static_cast<std::int8_t>(promotionPiece);
            m.orderMark = undefended ? OrderMark::UNDEFENDED_CAPTURE : OrderMark::NONE;
            m.score = 0;
            m.castle = 0;
            m.capturedPiece = static_cast<std::int8_t>(
                !isCapture ? 0 : (targetColour == EMPTY ? PAWN : board_.pieces[to]));
            m.targetColour = static_cast<std::int8_t>(targetColour);
            m.isCapture = static_cast<std::int8_t>(isCapture);
            m.isPromotion = promotionPiece != 0 ? 1 : 0;
            m.givesCheck = check ? 1 : 0;
            list_.count = count + 1;
        }
    }

    // Appends a legal move, a capture marked when no piece of the victim's colour defends it.
    void push(Move m) {
        if (list_.count == MAX_MOVES) return;
        if (m.isCapture) {
            const bool defended =
                reference ? board_.isAttacked(m.to, us_) : (enemyAttacks() & bitOf(m.to)) != 0;
            m.orderMark = defended ? OrderMark::NONE : OrderMark::UNDEFENDED_CAPTURE;
        }
        list_.moves[static_cast<std::size_t>(list_.count++)] = m;
    }

    // Every square an enemy piece attacks on the board as it stands, found at the first
    // capture that asks.
    SquareSet enemyAttacks() {
        if (!haveEnemyAttacks_) {
            enemyAttacks_ = attacksOfColour(1 - us_);
            haveEnemyAttacks_ = true;
        }
        return enemyAttacks_;
    }

    SquareSet attacksOfColour(int colour) const {
        const SquareSet* by = board_.pieceSets[colour];
        const SquareSet pawns = by[PAWN];
        SquareSet attacked = colour == WHITE ? ((pawns << 7) & ~FILE_H) | ((pawns << 9) & ~FILE_A)
                                             : ((pawns >> 7) & ~FILE_A) | ((pawns >> 9) & ~FILE_H);
        for (SquareSet rest = by[KNIGHT]; rest != 0; rest &= rest - 1)
            attacked |= KNIGHT_JUMPS[std::countr_zero(rest)];
        for (SquareSet rest = by[BISHOP] | by[QUEEN]; rest != 0; rest &= rest - 1)
            attacked |= bishopAttacks(std::countr_zero(rest), occupied_);
        for (SquareSet rest = by[ROOK] | by[QUEEN]; rest != 0; rest &= rest - 1)
            attacked |= rookAttacks(std::countr_zero(rest), occupied_);
        for (SquareSet rest = by[KING]; rest != 0; rest &= rest - 1)
            attacked |= KING_STEPS[std::countr_zero(rest)];
        return attacked;
    }

    // The piece placed on `to` attacks the enemy king, or leaving `from` opens a line of
    // an own slider to it.
    bool givesCheck(int from, int to, int piece, int promotionPiece) const {
        const SquareSet toBit = bitOf(to);
        if (!enemyKingSafe_) {
            SquareSet mover[6];
            std::copy(board_.pieceSets[us_], board_.pieceSets[us_] + 6, mover);
            mover[piece] ^= bitOf(from);
            mover[promotionPiece != 0 ? promotionPiece : piece] |= toBit;
            return attackedBy(enemyKing_, us_, mover, (occupied_ ^ bitOf(from)) | toBit);
        }
        if (promotionPiece != 0) {
            // The promoted piece sees through the square its pawn left.
            const SquareSet after = (occupied_ ^ bitOf(from)) | toBit;
            if ((attacksOf(promotionPiece, us_, to, after) & bitOf(enemyKing_)) != 0) return true;
        } else if ((checkSquares_[piece] & toBit) != 0) {
            return true;
        }
        return (discoverers_ & bitOf(from)) != 0 &&
               DIRECTION_BETWEEN[enemyKing_][from] != DIRECTION_BETWEEN[enemyKing_][to];
    }

    // The full check test on the sets of the board the move would leave.
    bool givesCheckOnSets(const Move& m, SquareSet after) const {
        SquareSet mover[6];
        std::copy(board_.pieceSets[us_], board_.pieceSets[us_] + 6, mover);
        mover[m.piece] ^= bitOf(m.from);
        mover[m.isPromotion ? m.promotionPiece : m.piece] |= bitOf(m.to);
        return attackedBy(enemyKing_, us_, mover, after);
    }

    // En passant empties a third square: both kings get the full test on the sets.
    bool testEnPassant(Move& m) const {
        const int s = us_;
        const SquareSet victim = bitOf(makeSquare(fileOf(m.to), rankOf(m.from)));
        const SquareSet after = (occupied_ ^ bitOf(m.from) ^ victim) | bitOf(m.to);
        SquareSet taken[6];
        std::copy(board_.pieceSets[1 - s], board_.pieceSets[1 - s] + 6, taken);
        taken[PAWN] ^= victim;
        if (attackedBy(king_, 1 - s, taken, after)) return false;
        m.givesCheck = givesCheckOnSets(m, after) ? 1 : 0;
        return true;
    }

    // Castling moves the rook too. Its squares were found safe already; the full tests on
    // the sets it would leave confirm it and tell whether the rook gives check.
    bool testCastling(Move& m) const {
        const int s = us_;
        const int rookFrom = castlings[s][m.castle == CASTLE_KING_SIDE ? 0 : 1].rookSquare;
        const int rookTo = (m.from + m.to) / 2;
        const SquareSet kingMove = bitOf(m.from) | bitOf(m.to);
        const SquareSet rookMove = bitOf(rookFrom) | bitOf(rookTo);
        const SquareSet after = occupied_ ^ kingMove ^ rookMove;
        if (attackedBy(m.to, 1 - s, board_.pieceSets[1 - s], after)) return false;
        SquareSet mover[6];
        std::copy(board_.pieceSets[s], board_.pieceSets[s] + 6, mover);
        mover[KING] ^= kingMove;
        mover[ROOK] ^= rookMove;
        m.givesCheck = attackedBy(enemyKing_, s, mover, after) ? 1 : 0;
        return true;
    }

    const Board& board_;
    Board* const scratch_;
    MoveList& list_;
    int us_;
    int king_;
    int enemyKing_;
    SquareSet occupied_;
    SquareSet enemies_;
    // Squares a move other than the king's must reach: all when not in check.
    SquareSet evasions_ = ~SquareSet{0};
    // Own pieces pinned to the own king.
    SquareSet pinned_ = 0;
    // Is the enemy king out of attack now, as in every position reached by play?
    bool enemyKingSafe_ = false;
    // Own pieces whose leaving their line may uncover a check by an own slider.
    SquareSet discoverers_ = 0;
    // By piece code: the squares from which such a piece of the mover checks the enemy king.
    SquareSet checkSquares_[6] = {};
    bool haveEnemyAttacks_ = false;
    SquareSet enemyAttacks_ = 0;
};

}  // namespace

MoveList Board::generateMoves() const {
    MoveList list;
    Generator<false, false>(*this, nullptr, list).run();
    return list;
}

MoveList Board::generateCaptures() const {
    MoveList list;
    Generator<true, false>(*this, nullptr, list).run();
    return list;
}

MoveList Board::generateMovesWithFullTests() const {
    Board scratch = *this;
    MoveList list;
    Generator<false, true>(*this, &scratch, list).run();
    return list;
}

}  // namespace tarn
