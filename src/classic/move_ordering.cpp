#include "classic/move_ordering.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "board/random.h"
#include "classic/history.h"
#include "classic/search.h"

namespace tarn {

namespace {

// Promotions, captures by gain and checks; everything else is 0.
int orderValue(const Move& m) {
    int v = m.isPromotion ? 100 + 10 * m.promotionPiece : 0;
    if (m.isCapture)
        v += m.orderMark == OrderMark::UNDEFENDED_CAPTURE ? m.capturedPiece
                                                          : m.capturedPiece - m.piece;
    if (m.givesCheck && (!m.isCapture || v < 0)) v = 1;
    return v;
}

// Castling, then knight, bishop, rook, queen, king and pawn moves.
int kindRank(const Move& m) {
    if (m.piece == PAWN) return -1;
    return 5 - m.piece + (m.castle != 0 ? 10 : 0);
}

int randomChoice() {
    return (nextRandom() & 1) ? -1 : 1;
}

// Asked only of different keys, so that the comparison never answers 0.
int higherFirst(int a, int b) {
    return a > b ? -1 : 1;
}

// Moves the entry at index i to the front, keeping the order of the others.
void bringToFront(Move* moves, int i, Move front) {
    std::move_backward(moves, moves + i, moves + i + 1);
    moves[0] = front;
}

// The ordering's comparison over a list whose keys are worked out once per move instead
// of once per comparison: the order value (again whenever a comparison overwrites a
// mark, which it reads), the capture and seventh-rank flags, the history score and the
// kind rank.
class KeyedMoves {
  public:
    KeyedMoves(Move* moves, int count, const History& history) : moves_(moves) {
        for (int i = 0; i < count; ++i) {
            const Move& m = moves[i];
            value_[i] = orderValue(m);
            history_[i] = history.score(m.colour, m.from, m.to);
            rank_[i] = static_cast<std::int8_t>(kindRank(m));
            flags_[i] = static_cast<std::uint8_t>((m.isPromotion ? PROMOTION : 0) |
                                                  (m.isCapture ? CAPTURE : 0) |
                                                  (reachesSeventh(m) ? SEVENTH : 0));
        }
    }

    // The ordering's rule: negative when moves[a] comes first, positive when moves[b]
    // does, never 0. The higher order value first. On equal values above 0 a promotion
    // before a non-promotion, else a random draw; below 0 both moves are marked tied and
    // drawn. At 0 a capture first, then a pawn to the seventh or eighth rank, then the
    // higher history; on equal history both are marked tied and the higher kind rank
    // goes first, else a random draw.
    int compare(int a, int b) {
        const int va = value_[a];
        const int vb = value_[b];
        if (va != vb) return higherFirst(va, vb);
        if (va > 0) {
            const bool promotionA = (flags_[a] & PROMOTION) != 0;
            if (promotionA != ((flags_[b] & PROMOTION) != 0)) return promotionA ? -1 : 1;
            return randomChoice();
        }
        if (va < 0) {
            markBoth(a, b);
            return randomChoice();
        }
        if (const int differ = (flags_[a] ^ flags_[b]) & CAPTURE; differ != 0)
            return (flags_[a] & CAPTURE) != 0 ? -1 : 1;
        if (const int differ = (flags_[a] ^ flags_[b]) & SEVENTH; differ != 0)
            return (flags_[a] & SEVENTH) != 0 ? -1 : 1;
        if (history_[a] != history_[b]) return higherFirst(history_[a], history_[b]);
        markBoth(a, b);
        if (rank_[a] != rank_[b]) return higherFirst(rank_[a], rank_[b]);
        return randomChoice();
    }

  private:
    static constexpr std::uint8_t PROMOTION = 1;
    static constexpr std::uint8_t CAPTURE = 2;
    static constexpr std::uint8_t SEVENTH = 4;

    // The mark both moves get from a tie, and the order values it may change.
    void markBoth(int a, int b) {
        moves_[a].orderMark = OrderMark::TIED;
        moves_[b].orderMark = OrderMark::TIED;
        value_[a] = orderValue(moves_[a]);
        value_[b] = orderValue(moves_[b]);
    }

    Move* const moves_;
    int value_[MAX_MOVES];
    int history_[MAX_MOVES];
    std::int8_t rank_[MAX_MOVES];
    std::uint8_t flags_[MAX_MOVES];
};

// Sorts the places of the moves, not the moves: a merge then moves one byte per entry
// instead of a whole Move. The comparisons, and so the random draws, come in the same
// sequence as in a merge sort of the moves themselves.
void mergeSort(KeyedMoves& keyed, std::uint8_t* order, int count, std::uint8_t* buffer) {
    if (count <= 1) return;
    const int n1 = count / 2;
    mergeSort(keyed, order, n1, buffer);
    mergeSort(keyed, order + n1, count - n1, buffer);
    std::uint8_t* left = order;
    std::uint8_t* right = order + n1;
    std::uint8_t* const leftEnd = order + n1;
    std::uint8_t* const rightEnd = order + count;
    std::uint8_t* out = buffer;
    while (left < leftEnd && right < rightEnd) {
        *out++ = keyed.compare(*left, *right) < 0 ? *left++ : *right++;
    }
    // What is left of the right half already stands in place.
    out = std::copy(left, leftEnd, out);
    std::copy(buffer, out, order);
}

// Does the root line built so far still follow the last finished line up to ply?
bool followsLine(const Search& search, int ply) {
    for (int i = 0; i < ply; ++i) {
        const Move& built = search.pvTable[0][i];
        const Move& last = search.pv[i];
        if (!sameSquares(built, last)) return false;
        if (built.from == 0 && built.to == 0) return false;
    }
    return true;
}

}  // namespace

void sortMoves(Move* moves, int count, const History& history) {
    if (count <= 1) return;
    static_assert(MAX_MOVES <= 256, "a place must fit in a byte");
    std::uint8_t order[MAX_MOVES];
    std::uint8_t buffer[MAX_MOVES];
    std::iota(order, order + count, std::uint8_t{0});
    KeyedMoves keyed(moves, count, history);
    mergeSort(keyed, order, count, buffer);
    // Raw room: every slot is written before it is read, so it needs no zeroing.
    alignas(Move) unsigned char room[sizeof(Move) * MAX_MOVES];
    Move* const sorted = reinterpret_cast<Move*>(room);
    for (int i = 0; i < count; ++i) sorted[i] = moves[order[i]];
    std::copy(sorted, sorted + count, moves);
}

void orderMoves(Search& search, MoveList& list, int ply, std::uint32_t keyLow,
                std::uint32_t keyHigh) {
    Move* const moves = list.moves.data();
    const int count = list.count;
    sortMoves(moves, count, *search.history);
    const bool firstIteration = search.iterationDepth <= 1 || count == 0;
    if (firstIteration) return;
    if (ply == 0 || followsLine(search, ply)) {
        const Move& wanted = search.pv[ply];
        for (int i = 0; i < count; ++i) {
            if (sameSquares(moves[i], wanted)) {
                bringToFront(moves, i, moves[i]);
                break;
            }
        }
        return;
    }
    const std::optional<HashEntry> entry = search.hashTable->probe(keyLow, keyHigh);
    if (!entry) return;
    const Move hashMove = entry->move();
    if (hashMove.from == hashMove.to) return;
    for (int i = 0; i < count; ++i) {
        const Move& m = moves[i];
        if (namesSameMove(m, hashMove) && m.colour == hashMove.colour) {
            bringToFront(moves, i, hashMove);
            break;
        }
    }
}

}  // namespace tarn
