#include "uci/info_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/notation.h"
#include "search/hash_table.h"
#include "support/test_support.h"
#include "uci/uci_move.h"

namespace tarn {
namespace {

TEST(UciInfo, ScoresInCentipawnsOrMovesToMate) {
    SearchReport report;
    report.score = -37;
    EXPECT_EQ(scoreText(report), "cp -37");
    report.score = 9999;
    EXPECT_EQ(scoreText(report), "cp 9999");
    for (const int mate : {3, 0, -2}) {
        report.mate = mate;
        EXPECT_EQ(scoreText(report), "mate " + std::to_string(mate));
    }
}

// The classic search's mate scores get a distance only where their line mates.
TEST(UciInfo, ClassicMateDistanceOnlyWhereTheLineMates) {
    const struct {
        const char* fen;
        int score;
        std::vector<const char*> line;
        std::optional<int> mate;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 9999, {"d1d8"}, 1},
        {"6k1/8/6K1/8/8/8/8/5R2 w - - 0 1", 9997, {"f1f7", "g8h8", "f7f8"}, 2},
        // The line does not end in mate: no distance, whatever the score says.
        {"6k1/8/6K1/8/8/8/8/5R2 w - - 0 1", 9999, {"f1f7"}, std::nullopt},
        // Quiescence's flat mate score takes its distance from the line.
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 10000, {"d1d8"}, 1},
        // A mate of the wrong side, and a score that is no mate.
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", -9999, {"d1d8"}, std::nullopt},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 500, {"d1d8"}, std::nullopt},
        // The side to move is mated after its move and the reply.
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", -9998, {"g8h8", "d1d8"}, -1},
        // Mated already: no line, no moves left.
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", -10000, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const auto board = test::boardFromFen(c.fen);
        std::vector<Move> line;
        for (const char* text : c.line) {
            line.push_back(parseUciMove(*board, text));
            board->makeMove(line.back());
        }
        for (std::size_t i = 0; i < line.size(); ++i) board->unmakeMove();
        EXPECT_EQ(provenMateDistance(*board, c.score, line), c.mate);
    }
}

TEST(UciInfo, LineForAFinishedAndACutOffSearch) {
    const auto board = test::boardFromFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    SearchReport report;
    report.depth = 3;
    report.selectiveDepth = 7;
    report.score = 850;
    report.nodes = 12345;
    report.milliseconds = 10;
    report.hashfull = 4;
    report.line = {test::findMove(board->generateMoves(), "a7a8Q")};
    EXPECT_EQ(infoLine(report),
              "info depth 3 seldepth 7 score cp 850 nodes 12345 nps 1234500 time 10 hashfull 4 pv "
              "a7a8q");
    report.lowerBound = true;
    report.line.clear();
    report.milliseconds = 0;
    EXPECT_EQ(infoLine(report),
              "info depth 3 seldepth 7 score cp 850 lowerbound nodes 12345 nps 12345000 time 0 "
              "hashfull 4");
    report.finished = false;
    EXPECT_EQ(infoLine(report), "info nodes 12345 nps 12345000 time 0 hashfull 4");
}

TEST(UciInfo, HashfullCountsTheFirstThousandEntries) {
    HashTable table(4096);
    EXPECT_EQ(hashfull(table), 0);
    for (std::uint32_t key = 0; key < 250; ++key) table.storeNoMove(key, 1, 3, 0, EXACT_BOUND);
    EXPECT_EQ(hashfull(table), 250);
    EXPECT_EQ(hashfull(HashTable(0)), 0);
}

TEST(UciMoves, TextAndParsing) {
    const auto board = test::boardFromFen("r3k3/1P6/8/8/8/8/8/R3K2R w KQq - 0 1");
    const struct {
        const char* text;
        const char* parsed;  // Tarn's coordinate text, or "" for none
    } cases[] = {
        {"b7b8q", "b7b8Q"}, {"b7a8n", "b7a8N"}, {"b7b8R", "b7b8R"}, {"B7B8b", "b7b8B"},
        {"b7b8", ""},       {"b7b8k", ""},      {"e1g1", "e1g1"},   {"e1c1", "e1c1"},
        {"e1e2q", ""},      {"e2e4", ""},       {"0000", ""},       {"", ""},
        {"e1g1x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Move move = parseUciMove(*board, c.text);
        EXPECT_EQ(move.isEmpty() ? "" : moveToText(move), c.parsed);
    }
    EXPECT_EQ(uciMoveText(parseUciMove(*board, "b7a8n")), "b7a8n");
    EXPECT_EQ(uciMoveText(Move{}), "0000");
}

}  // namespace
}  // namespace tarn
