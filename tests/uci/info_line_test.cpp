#include "uci/info_line.h"

#include <gtest/gtest.h>

#include "board/notation.h"
#include "search/hash_table.h"
#include "support/test_support.h"
#include "uci/uci_move.h"

namespace tarn {
namespace {

TEST(UciInfo, ScoresInCentipawnsOrMovesToMate) {
    const struct {
        int score;
        const char* text;
    } cases[] = {
        {0, "cp 0"},         {-37, "cp -37"},    {9000, "cp 9000"},  {-9000, "cp -9000"},
        {9999, "mate 1"},    {9997, "mate 2"},   {9996, "mate 2"},   {9001, "mate 500"},
        {-9998, "mate -1"},  {-9996, "mate -2"}, {-9995, "mate -2"}, {10000, "mate 1"},
        {-10000, "mate -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(scoreText(c.score), c.text) << c.score;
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
