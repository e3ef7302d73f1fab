#include "shell/xboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "board/fen.h"
#include "shell/current_engine.h"
#include "shell/shell_support.h"
#include "shell/xboard_edit.h"
#include "support/test_support.h"
#include "text/numbers.h"

namespace tarn {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view AFTER_E2E4 =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
constexpr std::string_view AFTER_E2E4_D2D4 =
    "rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 1";
// Fool's mate one move before: black mates with d8h4.
constexpr std::string_view FOOLS_MATE = "force\nf2f3\ne7e5\ng2g4\n";

struct Session {
    std::string output;  // without the empty line printed on entry
    Lines log;
};

// A protocol session over the console's engine, thinking lines on or off.
Session session(std::string_view input, bool post = false) {
    installCurrentEngine(createEngine());
    currentEngine().post = post;
    // One log per test and process: test processes, and builds of other
    // checkouts, may run the same test side by side.
    const std::string logPath = ::testing::TempDir() + "tarn-xboard-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                "-" + std::to_string(getpid()) + ".txt";
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    runXBoard(in, out, logPath);
    EXPECT_FALSE(hasCurrentEngine());
    const std::string output = out.str();
    EXPECT_EQ(output.substr(0, 1), "\n");
    Session result{output.substr(1), test::fileLines(logPath)};
    std::remove(logPath.c_str());
    return result;
}

// The moves the engine announced with "move".
Lines engineMoves(const std::string& output) {
    Lines moves;
    for (const std::string& line : test::linesOf(output))
        if (line.rfind("move ", 0) == 0) moves.push_back(line.substr(5));
    return moves;
}

// Does the output hold a thinking line of depth 1: "1 score time nodes moves"?
bool hasFirstThinkingLine(const std::string& output) {
    for (const std::string& line : test::linesOf(output)) {
        const Lines words = test::wordsOf(line);
        if (words.size() >= 5 && words[0] == "1" && wholeInteger(words[1]) &&
            wholeInteger(words[2]) && wholeInteger(words[3]))
            return true;
    }
    return false;
}

// Commands that need no search: what each prints and logs, exactly.
TEST(XBoardTest, CommandsWithoutSearch) {
    const struct {
        std::string_view input;
        std::string_view output;
        Lines log;
    } cases[] = {
        {"xboard\n", "feature done=0\n", {"xboard"}},
        {"protover 2\n",
         "feature colors=1\n"
         "feature myname=\"Tarn 0.8 Rev 5 QX by Ilmar Voss\"\n"
         "feature time=1\n"
         "feature pause=0\n"
         "feature sigint=0\n"
         "feature sigterm=0\n"
         "feature reuse=0\n"
         "feature draw=1\n"
         "feature random=0\n"
         "feature variants=\"normal\"\n"
         "feature setboard=0\n"
         "feature ping=1\n"
         "feature ics=0\n"
         "feature name=1\n"
         "feature analyze=0\n"
         "feature done=1\n",
         {}},
        {"ping 7\nping\nping x\nping -3\n", "pong 7\npong -3\n", {}},
        {"variant normal\nvariant suicide\nvariant\n", "unknown variant\nunknown variant\n", {}},
        {"name Fairy Max\nname\n", "opponent's name is Fairy\n", {}},
        {"accepted colors\nrejected random\nlevel 40 5 0\nhard\neasy\ncomputer\n?\nrandom\n",
         "",
         {}},
        {"new\n", "", {"new"}},
        {"force\nresult 1-0 {White mates}\n", "", {"force"}},
        {"st 10\nst\nst x\n st 4\nst -5\nst 99999999999\n",
         "",
         {"st 10000", "st 0", "st 2147483647"}},
        {"sd 8\nsd\nsd z\n", "", {"sd 8"}},
        {"time 30000\ntime 1\ntime\ntime -20\ntime abc\ntime 99999999999\n",
         "",
         {"time 12352", "time 0", "time 0", "time 884257972"}},
        {"otim 500\notim\notim -7\n", "", {"otim 500", "otim -7"}},
        {"\n   \n\t \r\n", "", {}},
        {"undo\nremove\n", "", {}},
        {"e2e5\n", "Illegal move: e2e5\n", {"Illegal move: e2e5", ""}},
        {"e7e8q\n", "Illegal move: e7e8q\n", {"Illegal move: e7e8q", ""}},
        {"e9e4\n", "Error (unknown command): e9e4\n", {"Error (unknown command): e9e4", ""}},
        {"fly me\n", "Error (unknown command): fly\n", {"Error (unknown command): fly", ""}},
        // A draw offer is declined by ignoring it.
        {"draw\ndraw me\n", "", {}},
        {"quit\ne2e5\n", "", {"quit"}},
        {"new\nforce\ne2e4\ne7e5\nundo\nremove\ne7e5\nremove\ne2e4\nundo\nundo\n",
         "",
         {"new", "force", "XBoard move e2e4", "XBoard move e7e5", "undo", "XBoard move e7e5",
          "remove", "XBoard move e2e4", "undo"}},
        // "white" and "black" hand out the move and wait for the interface.
        {"new\nforce\ne2e4\nwhite\n", "", {"new", "force", "XBoard move e2e4", "white"}},
        {"new\nblack\n", "", {"new", "black"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        const Session s = session(c.input);
        EXPECT_EQ(s.output, c.output);
        EXPECT_EQ(s.log, c.log);
    }
}

// An overlong line is one command with one answer.
TEST(XBoardTest, OverlongLineIsOneCommand) {
    const Session s = session(std::string(1000, 'x') + "\nping 3\n");
    EXPECT_EQ(test::occurrences(s.output, "Error (unknown command): "), 1);
    EXPECT_EQ(s.output.substr(s.output.size() - 7), "pong 3\n");
}

// The engine plays black after "new" and answers the interface's move at once.
TEST(XBoardTest, NewThenAMoveIsAnsweredAtOnce) {
    for (const std::string_view clock : {"sd 2\n", "time 1\n", "time 0\n"}) {
        const Session s = session(std::string(clock) + "new\ne2e4\nping 9\n");
        const Lines moves = engineMoves(s.output);
        ASSERT_EQ(moves.size(), 1u) << clock << s.output;
        EXPECT_TRUE(test::isLegalIn(AFTER_E2E4, moves[0])) << moves[0];
        EXPECT_EQ(s.output.substr(s.output.size() - 7), "pong 9\n");
        ASSERT_EQ(s.log.size(), 4u);
        EXPECT_EQ(s.log[1], "new");
        EXPECT_EQ(s.log[2], "XBoard move e2e4");
        EXPECT_EQ(s.log[3], "engine move " + moves[0]);
    }
}

TEST(XBoardTest, SidesAndGo) {
    // "go" makes the engine the side to move, here white.
    Session s = session("sd 1\nforce\ngo\n");
    Lines moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(test::isLegalIn(START_FEN, moves[0]));
    EXPECT_EQ(s.log, (Lines{"sd 1", "force", "go", "engine move " + moves[0]}));

    // "black" gives black the move and the engine white: it answers e7e5.
    s = session("sd 1\nnew\nblack\ne7e5\n");
    moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(
        test::isLegalIn("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", moves[0]));

    // "white" after e2e4 gives white a second move and keeps force mode;
    // "go" then lets the engine answer as black.
    s = session("sd 1\nnew\nforce\ne2e4\nwhite\nd2d4\ngo\n");
    moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(test::isLegalIn(AFTER_E2E4_D2D4, moves[0]));
    EXPECT_EQ(s.log, (Lines{"sd 1", "new", "force", "XBoard move e2e4", "white", "XBoard move d2d4",
                            "go", "engine move " + moves[0]}));

    // In force mode moves are only made.
    s = session("sd 1\nnew\nforce\ne2e4\ne7e5\n");
    EXPECT_TRUE(engineMoves(s.output).empty());
}

TEST(XBoardTest, GivingTheMoveKeepsTheKeySound) {
    auto board = test::boardFromFen(START_FEN);
    giveMoveTo(*board, BLACK);
    EXPECT_EQ(board->sideToMove, BLACK);
    const std::uint64_t key = board->positionKey();
    EXPECT_EQ(key, board->computeKey());
    giveMoveTo(*board, BLACK);
    EXPECT_EQ(board->positionKey(), key);
    // The same board set up with black to move has that key.
    test::setUp(*board, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(board->positionKey(), key);
}

TEST(XBoardTest, HintSuggestsWithoutPlaying) {
    const Session s = session("sd 2\nhint\ne2e4\n");
    const Lines hints = test::textsAfter(s.output, "Hint: ");
    ASSERT_EQ(hints.size(), 1u) << s.output;
    EXPECT_TRUE(test::isLegalIn(START_FEN, hints[0]));
    EXPECT_EQ(s.log, (Lines{"sd 2", "Hint " + hints[0], "XBoard move e2e4"}));
}

TEST(XBoardTest, PostAndNoPost) {
    EXPECT_TRUE(hasFirstThinkingLine(session("sd 1\npost\ngo\n").output));
    EXPECT_FALSE(hasFirstThinkingLine(session("sd 1\nnopost\ngo\n", true).output));
    EXPECT_TRUE(hasFirstThinkingLine(session("sd 1\ngo\n", true).output));
}

// The engine's own mate is played, then claimed; the log shows both.
TEST(XBoardTest, EngineMatesThenClaims) {
    const Session s = session("sd 3\n" + std::string(FOOLS_MATE) + "go\n");
    EXPECT_EQ(s.output, "move d8h4\n0-1 {Black mates}\n");
    ASSERT_GE(s.log.size(), 4u);
    const Lines tail(s.log.end() - 4, s.log.end());
    EXPECT_EQ(tail, (Lines{"go", "engine move d8h4", "0-1 {Black mates}", ""}));
}

// A mated engine announces the result without a move and stays idle. Taking
// the move back takes the result with it: the interface's next move gets none.
TEST(XBoardTest, MatedEngineAnnouncesAndWaits) {
    const Session s = session("sd 3\n" + std::string(FOOLS_MATE) + "d8h4\ngo\nundo\nd8h4\n");
    EXPECT_EQ(s.output, "0-1 {Black mates}\n");
    ASSERT_GE(s.log.size(), 9u);
    const Lines tail(s.log.end() - 9, s.log.end());
    EXPECT_EQ(tail, (Lines{"XBoard move d8h4", "go", "0-1 {Black mates}", "", "engine move a1a1",
                           "0-1 {Black mates}", "", "undo", "XBoard move d8h4"}));
}

// An engine that sees its own mate coming resigns with the result line and the
// protocol's command; the log stays as it was.
TEST(XBoardTest, ResignationAlsoSendsTheResignCommand) {
    // Black's only move, Kg8, is met by Ra8 mate.
    const Session s = session("sd 3\nnew\nforce\nedit\n#\nKg6\nRa1\nc\nKh8\n.\na1a2\ngo\n");
    EXPECT_EQ(s.output, "1-0 {Black resigns}\nresign\n");
    ASSERT_GE(s.log.size(), 6u);
    const Lines tail(s.log.end() - 6, s.log.end());
    EXPECT_EQ(tail, (Lines{"go", "1-0 {Black resigns}", "", "engine move h8g8",
                           "1-0 {Black resigns}", ""}));
}

// After the engine's mate, "remove" and a new move of the interface: no old result.
TEST(XBoardTest, RemoveAfterTheEnginesMateLeavesNoResult) {
    const Session s = session("sd 3\n" + std::string(FOOLS_MATE) + "go\nremove\ng2g3\nping 1\n");
    EXPECT_EQ(s.output, "move d8h4\n0-1 {Black mates}\npong 1\n");
}

// The hint's think sees white's mate; the game's state stays as it was, so
// the interface's next move gets no result line, and the hint is printed.
TEST(XBoardTest, HintLeavesTheGameStateAlone) {
    const Session s =
        session("new\nforce\ne2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6\ntime 6000\nhint\nb1c3\nping 2\n");
    EXPECT_EQ(s.output, "Hint: h5f7\npong 2\n");
}

// Loyd's stalemate with one centisecond on the clock, and a depth limit of 0
// from the start: the first ends the game, the second plays a legal move.
TEST(XBoardTest, NoTimeAtStalemateAndNoDepthAtTheStart) {
    const Session stalemate = session(
        "force\ne2e3\na7a5\nd1h5\na8a6\nh5a5\nh7h5\nh2h4\na6h6\na5c7\nf7f6\nc7d7\ne8f7\nd7b7\n"
        "d8d3\nb7b8\nd3h7\nb8c8\nf7g6\nc8e6\ntime 1\ngo\nping 3\n");
    EXPECT_EQ(stalemate.output, "1/2-1/2 {Stalemate}\npong 3\n");

    const Session depthZero = session("sd 0\ngo\nping 4\n");
    const Lines moves = engineMoves(depthZero.output);
    ASSERT_EQ(moves.size(), 1u) << depthZero.output;
    EXPECT_TRUE(test::isLegalIn(START_FEN, moves[0]));
    EXPECT_EQ(depthZero.output, "move " + moves[0] + "\npong 4\n");
}

// think's repetition is the position before the interface's move; it is
// claimed only when the position on the board stands there a third time.
TEST(XBoardTest, RepetitionIsClaimedOnlyForThePositionOnTheBoard) {
    const std::string shuffle = "g1f3\ng8f6\nf3g1\nf6g8\n";
    Session s = session("sd 2\nforce\n" + shuffle + shuffle + "g1f3\ngo\n");
    EXPECT_EQ(s.output, "1/2-1/2 {Draw by repetition}\n");

    s = session("sd 2\nforce\n" + shuffle + shuffle + "e2e4\ngo\nping 4\n");
    const Lines moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u) << s.output;
    EXPECT_TRUE(test::isLegalIn(AFTER_E2E4, moves[0]));
    EXPECT_EQ(s.output, "move " + moves[0] + "\npong 4\n");
}

// The protocol sends promotions in lower case: "g7h8n" is a knight, so the
// knight's move from h8 that follows is legal, and the boards agree.
TEST(XBoardTest, LowerCasePromotionNamesItsPiece) {
    const Session s =
        session("new\nforce\nh2h4\ng7g5\nh4g5\nh7h6\ng5h6\nf8g7\nh6g7\ng8f6\ng7h8n\ne7e6\nh8f7\n");
    EXPECT_EQ(s.output, "");
    ASSERT_GE(s.log.size(), 3u);
    EXPECT_EQ(Lines(s.log.end() - 3, s.log.end()),
              (Lines{"XBoard move g7h8N", "XBoard move e7e6", "XBoard move h8f7"}));
}

// A log on a full disk: one warning, and the session goes on.
TEST(XBoardTest, LogOnAFullDiskWarnsOnce) {
    installCurrentEngine(createEngine());
    std::istringstream in("xboard\nnew\nping 2\nforce\ne2e4\nquit\n");
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    runXBoard(in, out, "/dev/full");
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.str(), "\nfeature done=0\npong 2\n");
    EXPECT_EQ(test::occurrences(warning, "\n"), 1) << warning;
    EXPECT_EQ(warning.rfind("warning: cannot write /dev/full", 0), 0u) << warning;
}

// xboard without setboard sets a position up with "edit": the side to move
// stays, castling goes with king and rook on their home squares.
TEST(XBoardTest, EditSetsUpAPosition) {
    const std::string setUp = "edit\n#\nKe1\nRh1\nRa2\nPe5\nc\nKe8\nRa8\nPd5\n.\n";
    Session s = session("new\nforce\n" + setUp + "e5d6\ne1g1\n");
    EXPECT_EQ(s.output, "Illegal move: e5d6\n");  // no en passant
    EXPECT_EQ(s.log, (Lines{"new", "force", "edit r3k3/8/8/3pP3/8/8/R7/4K2R w Kq - 0 1",
                            "Illegal move: e5d6", "", "XBoard move e1g1"}));

    // Black to move, as xboard gives it: a move first, then the set-up.
    s = session("sd 2\nnew\nforce\na2a3\n" + setUp + "go\n");
    const Lines moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u) << s.output;
    EXPECT_TRUE(test::isLegalIn("r3k3/8/8/3pP3/8/8/R7/4K2R b Kq - 0 1", moves[0])) << moves[0];
}

TEST(XBoardTest, EditRejectsWhatIsNoCommandOrNoPosition) {
    // "x" empties a square; unknown edit commands are answered and skipped.
    Session s = session("new\nforce\nedit\nxe2\nZe4\nPe9\nPe4 Pd4\n.\ne4e5\n");
    EXPECT_EQ(s.output,
              "Error (unknown command): Ze4\nError (unknown command): Pe9\n"
              "Error (unknown command): Pe4\nIllegal move: e4e5\n");
    EXPECT_EQ(s.log, (Lines{"new", "force", "Error (unknown command): Ze4", "",
                            "Error (unknown command): Pe9", "", "Error (unknown command): Pe4", "",
                            "edit rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
                            "Illegal move: e4e5", ""}));

    // A position without a black king leaves the game as it was.
    s = session("new\nforce\nedit\n#\nKe1\n.\ne2e4\n");
    EXPECT_EQ(s.output, "tellusererror Illegal position\n");
    EXPECT_EQ(s.log, (Lines{"new", "force", "tellusererror Illegal position", "XBoard move e2e4"}));
}

// Each side's castling needs its king and that rook at home; the pieces
// keep their colours through "c" and back.
TEST(XBoardTest, EditedPositionCastlesOnlyFromHomeSquares) {
    const struct {
        std::vector<std::string_view> commands;
        std::string_view fen;
    } cases[] = {
        {{"#", "Ke1", "Ra1", "Rh1", "c", "Ke8", "Ra8", "Rh8"},
         "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {{"#", "Kd1", "Ra1", "Rh1", "c", "Ke8", "Rb8", "Rh8"},
         "1r2k2r/8/8/8/8/8/8/R2K3R w k - 0 1"},
        {{"#", "Ke1", "c", "Ra1", "Ke8", "c", "Rh8"}, "4k2R/8/8/8/8/8/8/r3K3 w - - 0 1"},
        {{}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    };
    const auto board = test::boardFromFen(START_FEN);
    for (const auto& c : cases) {
        EditedPosition position(*board);
        for (const std::string_view command : c.commands) EXPECT_TRUE(position.apply(command));
        EXPECT_EQ(position.fen(WHITE), c.fen);
    }
}

TEST(XBoardTest, GoesOnWithoutALog) {
    installCurrentEngine(createEngine());
    std::istringstream in("ping 7\n");
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    runXBoard(in, out, ::testing::TempDir() + "no-such-directory/xboard.txt");
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.str(), "\npong 7\n");
    EXPECT_EQ(test::occurrences(warning, "\n"), 1) << warning;
    EXPECT_FALSE(hasCurrentEngine());
}

}  // namespace
}  // namespace tarn
