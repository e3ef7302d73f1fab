/*
 * Plays games against outside UCI engines, which are shell scripts written for each case, and
 * checks how their faults decide a game. scriptEngine wraps a script in a MatchPlayer, and
 * playToolGame runs it like any other player. The outcome is read from the finished game's result,
 * termination, moves and notes. The tests at the end start no engine: they write a record from a
 * game filled in by hand and parse the text that names an engine and its options.
 */
#include "games/uci_player.h"

#include <fstream>

#include "games/game_record.h"
#include "games/match_game.h"
#include "search/scores.h"

#include <gtest/gtest.h>

#include "support/script_engine.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

// Outside engines made for the test: a shell script that answers the handshake
// and does what `onGo` says when told to think.
class UciPlayerTest : public TuningTest {
  protected:
    // onGo and atStart are shell code placed in the script. An atStart of "exit 0" ends it before
    // it can answer the handshake, which gives an engine that never starts.
    MatchPlayer scriptEngine(const std::string& name, const std::string& onGo,
                             const std::string& atStart = "") {
        MatchPlayer player;
        player.outside = UciEngineCommand{writeScriptEngine(directory, name, onGo, atStart), {}};
        return player;
    }
};

const MatchPlayer tarn{{}, SearchKind::CLASSIC};

TEST_F(UciPlayerTest, AnEngineThatMisbehavesLosesItsGameAndTheRecordSaysHow) {
    GameSettings settings;
    settings.depth = 1;
    // These games have no clock, so this limit is what ends the wait for a silent engine.
    settings.stallMs = 300;
    // termination is the wording kept with the game, and tag the broader term that terminationTag
    // makes of it. Whole lines without end count as a stall, because they do not extend the wait,
    // while one line that never ends counts as a crash. "E7E5" is refused although e7e5 would be
    // legal, so moves are matched with their case.
    const struct {
        const char* name;
        std::string onGo;
        std::string atStart;
        const char* termination;
        const char* tag;
    } cases[] = {
        {"crasher", "exit 3", "", "Black's engine crashed", "abandoned"},
        {"staller", "true", "", "Black's engine stalled", "abandoned"},
        // Talking without end is no answer either.
        {"flooder", "yes 'info string flood'", "", "Black's engine stalled", "abandoned"},
        {"rambler", "tr -d '\\n' < /dev/zero", "", "Black's engine crashed", "abandoned"},
        // Squares no piece can travel between, then a move of the wrong side.
        {"cheater", "echo 'info depth 3 score cp 20'; echo 'bestmove e1e8'", "",
         "Black's illegal move 'e1e8'", "rules infraction"},
        {"mover", "echo 'bestmove e2e4'", "", "Black's illegal move 'e2e4'", "rules infraction"},
        {"shouter", "echo 'bestmove E7E5'", "", "Black's illegal move 'E7E5'", "rules infraction"},
        {"absent", "true", "exit 0", "Black's engine did not start", "abandoned"},
    };
    for (const auto& c : cases) {
        const MatchPlayer outside = scriptEngine(c.name, c.onGo, c.atStart);
        const PlayedGame game = playToolGame(tarn, outside, {}, settings);
        // The outside engine has Black in each row, so any fault of its own gives White the win.
        EXPECT_EQ(game.result, "1-0") << c.name;
        EXPECT_EQ(game.termination, c.termination) << c.name;
        EXPECT_EQ(terminationTag(game), c.tag) << c.name;
        // White's first move was made; the engine never got one in.
        EXPECT_LE(game.moves.size(), 1u) << c.name;
    }
}

TEST_F(UciPlayerTest, AnEngineThatStallsOnAClockLosesOnTime) {
    GameSettings settings;
    settings.depth = 1;
    // The script is as silent as the staller above, but with a clock its flag falls and the loss
    // is recorded as one on time.
    settings.clock = TimeControl{300, 0};
    const PlayedGame game = playToolGame(scriptEngine("staller", "true"), tarn, {}, settings);
    EXPECT_EQ(game.result, "0-1");
    EXPECT_EQ(game.termination, "time forfeit");
    EXPECT_EQ(terminationTag(game), "time forfeit");
}

TEST_F(UciPlayerTest, TheEngineHearsTheGameAndItsClocksAndItsInfoBecomesTheNote) {
    // Writes what it was told, then plays e7e5 as Black's first move and crashes on its second.
    const std::string log = (directory / "heard.txt").string();
    // Each go command is logged before anything else, so the one that leads to the crash is
    // recorded too. The .once file tells the two apart: it is absent at the first go, which
    // creates it and answers, and present at the second, which exits.
    const MatchPlayer outside = scriptEngine(
        "listener",
        "echo \"$line\" >> " + log + "; if [ -e " + log + ".once ]; then exit 1; fi; touch " + log +
            ".once; echo 'info depth 7 seldepth 9 multipv 1 score mate 3 nodes 5 pv e7e5'; "
            "echo 'info depth 8 multipv 2 score cp 40'; echo 'bestmove e7e5'",
        "");
    GameSettings settings;
    settings.depth = 1;
    settings.clock = TimeControl{60000, 500};
    // d2d4 belongs to the start and is not among the game's moves. The outside engine therefore
    // moves first as Black, White answers, and the crash comes with two moves on record.
    const PlayedGame game = playToolGame(tarn, outside, {"", {"d2d4"}}, settings);
    ASSERT_EQ(game.moves.size(), 2u) << game.termination;
    EXPECT_EQ(game.moves[0], "e5");
    EXPECT_EQ(game.termination, "Black's engine crashed");
    // Each move has a note. Mate in 3 moves takes 2 * 3 - 1 = 5 plies, which is the distance taken
    // off MATE_SCORE.
    ASSERT_EQ(game.notes.size(), 2u);
    // Mate in 3 as the search scores it; the second line of a MultiPV think is not the move's.
    EXPECT_EQ(game.notes[0].score, MATE_SCORE - 5);
    // Depth 7 comes from the first line of the think; the deeper second line must not replace it.
    EXPECT_EQ(game.notes[0].depth, 7);
    std::ifstream in(log);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Both clocks are still full, since the start's move costs no time. The depth limit is sent
    // along with them.
    EXPECT_EQ(first, "go wtime 60000 btime 60000 winc 500 binc 500 depth 1");
    // By now the clocks depend on the real time used, so only the beginning can be compared.
    EXPECT_TRUE(second.starts_with("go wtime ")) << second;
}

TEST_F(UciPlayerTest, TheRecordNotesEachMoveAndTellsTheTermination) {
    PlayedGame game;
    game.moves = {"e4", "e5"};
    // A note holds score, depth and milliseconds: 25 at depth 12 is written +0.25/12, and 531
    // becomes 0.531s. The second score is 5 plies from mate, which is written as 3 moves.
    game.notes = {{25, 12, 531}, {-(MATE_SCORE - 5), 20, 40}};
    game.result = "1-0";
    game.termination = "Black's engine crashed";
    RecordForm form = TOOL_RULES.record;
    form.notes = true;
    const std::string untimed = gameRecordText({.event = "E"}, {}, game, form);
    EXPECT_NE(untimed.find("1. e4 {+0.25/12} e5 {-M3/20} {Black's engine crashed} 1-0"),
              std::string::npos)
        << untimed;
    EXPECT_NE(untimed.find("[Termination \"abandoned\"]"), std::string::npos) << untimed;
    // Times are written only for a clocked game, so the same notes now gain their seconds.
    game.clocked = true;
    const std::string timed = gameRecordText({.event = "E"}, {}, game, form);
    EXPECT_NE(timed.find("1. e4 {+0.25/12 0.531s} e5 {-M3/20 0.040s}"), std::string::npos) << timed;
    // The records of the other tools stay as they were.
    EXPECT_EQ(gameRecordText({.event = "E"}, {}, game).find("{+"), std::string::npos);
}

TEST(UciEngineCommandTest, APathAndItsOptionsAreReadOrRefused) {
    UciEngineCommand engine;
    // Spaces around commas and equals signs are dropped, but the one inside "Move Overhead" is
    // part of the option's name.
    ASSERT_EQ(readUciEngineCommand("/bin/sh:UCI_LimitStrength=true, UCI_Elo = 2000,Move Overhead=5",
                                   engine),
              std::nullopt);
    EXPECT_EQ(engine.path, "/bin/sh");
    const std::vector<std::pair<std::string, std::string>> options = {
        {"UCI_LimitStrength", "true"}, {"UCI_Elo", "2000"}, {"Move Overhead", "5"}};
    EXPECT_EQ(engine.options, options);
    // The name uses the last part of the path and the options as parsed, so the spaces of the
    // input are gone.
    EXPECT_EQ(uciEngineName(engine), "sh UCI_LimitStrength=true,UCI_Elo=2000,Move Overhead=5");
    // The refused texts have no path, an option without a value or without a name, or a path that
    // is absent, not executable or a directory.
    for (const char* bad :
         {"", ":Hash=1", "/bin/sh:Hash", "/bin/sh:=1", "/no/such/engine", "/etc/passwd", "/bin"}) {
        // The copy starts with a path and options already set, so a refused text that cleared or
        // changed them would be seen.
        UciEngineCommand kept = engine;
        EXPECT_NE(readUciEngineCommand(bad, kept), std::nullopt) << bad;
        EXPECT_EQ(kept, engine) << bad;
    }
}

}  // namespace
}  // namespace tarn::test
