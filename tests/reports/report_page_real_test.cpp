/*
 * Drives the built command-line tool from made-up logs to an HTML page, then has a headless
 * Chromium open that page, so that both the DOM it parses and the picture it draws are checked.
 * The helpers supply the inputs, the browser's command line and the size of a PNG. The order of
 * steps is fixed, since each reads what the one before wrote: input files, the report, then the
 * browser's runs. Without a chromium to call, both tests are skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "fitting/fit_log.h"
#include "spsa/spsa_run.h"
#include "support/tuning_fixture.h"
#include "training/loss_log.h"

namespace tarn::test {
namespace {

using ReportPageReal = TuningTest;

const std::string TOOL = std::string(TARN_BINARY_DIR) + "/tarn-tool";

// A fit of three passes in which two weights moved.
FitState loggedFit() {
    FitState state;
    EvaluationParameters first, second;
    first.doubledPawn = -14;
    second.doubledPawn = -18;
    second.rookOpenFile = 40;
    state.passes = {{0, {0.1363, 0.1354}, 0.73, 0, {}},
                    {1, {0.1342, 0.1336}, 0.74, 3.1, first},
                    {2, {0.1339, 0.1334}, 0.74, 2.9, second}};
    // Pass 2 has the least held-out error, 0.1334 against 0.1354 and 0.1336, so the summary
    // expected below ends its arrows at this pass.
    state.bestPass = 2;
    return state;
}

// The two sides take White in turn; every third game is drawn and fit wins the rest. Forty games
// give it 26 wins and 14 draws, which fall into pairs worth 1.5 or 2 points to fit.
std::string matchGames(int games) {
    std::string pgn;
    for (int g = 0; g < games; ++g) {
        const bool aWhite = g % 2 == 0;
        const std::string result = g % 3 == 0 ? "1/2-1/2" : (aWhite ? "1-0" : "0-1");
        // The page's Conditions line repeats the TimeControl and Depth given here, so a change to
        // either needs the same change in the expected text.
        pgn += "[Event \"Tarn match\"]\n[Round \"" + std::to_string(g + 1) + "\"]\n[White \"" +
               (aWhite ? "fit" : "default") + "\"]\n[Black \"" + (aWhite ? "default" : "fit") +
               "\"]\n[TimeControl \"10+0.1\"]\n[Depth \"60\"]\n[Result \"" + result +
               "\"]\n\n1. e4 e5 " + result + "\n\n";
    }
    return pgn;
}

// Width and height from a PNG's header; 0 when the file is no PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
    // The signature takes 8 bytes and the first chunk's length and type 4 each, so the width
    // starts at byte 16 and the height at byte 20. The size check keeps both reads inside the
    // string.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // PNG stores numbers with the high byte first: 00 00 05 00 is 1280. Without the cast, a byte
    // of 0x80 or more could turn negative and overwrite the higher bits.
    const auto word = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// The command line of a headless Chromium with a profile of its own in `profile`.
std::string headlessChromium(const std::filesystem::path& profile) {
    // The parent directory must exist already. The returned string ends in a space, so callers
    // append their options and the page directly; the path goes in unquoted and must hold no
    // spaces. A browser that hangs is ended after 120 seconds with a nonzero status, which the
    // callers' assertions catch.
    std::filesystem::create_directory(profile);
    // Chromium refuses to run as root inside its sandbox; only then is it turned off.
    return "timeout 120 chromium --headless " +
           std::string(::geteuid() == 0 ? "--no-sandbox " : "") +
           "--disable-gpu --no-first-run --disable-background-networking "
           "--disable-component-update --disable-sync --hide-scrollbars --user-data-dir=" +
           profile.string() + " ";
}

// The page as headless Chromium builds it: its DOM, then a screenshot.
TEST_F(ReportPageReal, ChromiumShowsEverySectionOfThePage) {
    if (runCommand("command -v chromium").output.empty()) {
        GTEST_SKIP() << "chromium is not installed (apt-get install chromium): the report page "
                        "is not opened in a browser";
    }
    std::filesystem::create_directory(path("fit"));
    write("fit/errors.txt", errorsText(loggedFit()));
    write("fit/weight-paths.txt", weightPathsText(loggedFit()));
    write("match.pgn", matchGames(40));
    write(STATISTICS_FILE, statisticsText(Population{}) + statisticsText(spreadPopulation()) +
                               statisticsText(spreadPopulation()));
    std::filesystem::create_directory(path("net"));
    // Each row holds epoch, training loss, held-out loss, learning rate and seconds. The seconds
    // are a running total: the page says 183 s, the last value, not the sum of 364.
    write("net/losses.txt", lossesText({{1, 0.081, 0.0752, 0.001, 60},
                                        {2, 0.0702, 0.0711, 0.001, 121},
                                        {3, 0.0651, 0.0694, 0.0003, 183}}));
    const CommandRun report = runCommand(
        TOOL + " report --fit " + path("fit").string() + " --match " + path("match.pgn").string() +
        " --evolution " + path(STATISTICS_FILE).string() + " --train " + path("net").string() +
        " --out " + path("page.html").string() + " 2>&1");
    ASSERT_EQ(report.status, 0) << report.output;

    const std::string browser = headlessChromium(path("profile"));
    const std::string page = "file://" + path("page.html").string();
    // The DOM arrives on standard output; the browser's own messages are dropped so that they
    // cannot mix with the text searched below.
    const CommandRun dom = runCommand(browser + "--dump-dom " + page + " 2>/dev/null");
    ASSERT_EQ(dom.status, 0);
    const std::string& shown = dom.output;
    // These are the strings as the browser writes its DOM back out: attributes in double quotes,
    // and characters such as → and ½ in place of the entities &rarr; and &frac12; in the tool's
    // HTML. Text copied from the HTML file may therefore not match.
    for (const char* part : {"<h1>Tarn: what the tuning learnt</h1>",
                             "<h2 id=\"fit\">",
                             "<h2 id=\"weights\">",
                             "<h2 id=\"match\">",
                             "<h2 id=\"evolution\">",
                             "<h2 id=\"training\">",
                             "3 epochs in 183 s; training loss 0.081000 → 0.065100, held-out "
                             "loss 0.075200 → 0.069400",
                             "held-out positions (after each epoch)",
                             "best pass 2; training error 0.136300 → 0.133900, held-out error "
                             "0.135400 → 0.133400",
                             "fit against default: 40 games",
                             "held-out positions",
                             "95% interval",
                             "accept H1",
                             "mean of the population",
                             "total standard deviation",
                             ">doubledPawn<",
                             "Conditions: clock 10+0.1 (seconds, base+increment), depth 60.",
                             "points of fit in a pair</th><th>0</th><th>½</th>",
                             "the kept pass",
                             ">35 kingAttacker<"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part;
    }
    // Parsed by the browser, not merely read: it gives each table its body.
    EXPECT_NE(shown.find("<tbody>"), std::string::npos);
    // The error chart, 35 weight paths, Elo and LLR, 35 evolution panels and the total,
    // the network's losses and learning rate.
    EXPECT_EQ(occurrences(shown, "<svg xmlns"), 1u + 35u + 2u + 35u + 1u + 2u);

    // The window size is also the size of the picture, which the checks on the PNG rely on. This
    // run's status is looked at only after the training page's checks.
    const CommandRun shot =
        runCommand(browser + "--window-size=1280,2000 --screenshot=" + path("page.png").string() +
                   " " + page + " 2>/dev/null");
    // A training's page alone: its two charts on the first screen.
    const CommandRun trainingReport = runCommand(TOOL + " report --train " + path("net").string() +
                                                 " --out " + path("net.html").string() + " 2>&1");
    ASSERT_EQ(trainingReport.status, 0) << trainingReport.output;
    const CommandRun netShot =
        runCommand(browser + "--window-size=1280,900 --screenshot=" + path("net.png").string() +
                   " file://" + path("net.html").string() + " 2>/dev/null");
    ASSERT_EQ(netShot.status, 0);
    EXPECT_EQ(pngSize(read("net.png")), std::make_pair(1280u, 900u));
    EXPECT_GT(read("net.png").size(), 20000u);
    ASSERT_EQ(shot.status, 0);
    const std::string png = read("page.png");
    EXPECT_EQ(pngSize(png), std::make_pair(1280u, 2000u));
    // Charts, not a blank page: a white page of this size compresses to a few kilobytes.
    EXPECT_GT(png.size(), 60000u);
}

// An SPSA run's page: its summary and a path per search constant, as the browser
// builds it, and on the screen.
TEST_F(ReportPageReal, ChromiumShowsTheSpsaPaths) {
    if (runCommand("command -v chromium").output.empty()) {
        GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    }
    const SpsaGains gains;
    SpsaState state = startingSpsaState();
    // The results cycle through -1, 0 and 1. The perturbation is an argument, so it is worked out
    // from the state before this iteration's result changes it. The 6 is the games per iteration
    // and must equal the one given to spsaPathsText: 20 iterations of 6 make the 120 games
    // expected on the page.
    for (int iteration = 0; iteration < 20; ++iteration)
        applySpsaResult(gains, spsaPerturbation(gains, state, 4), iteration % 3 - 1.0, 6, state);
    std::filesystem::create_directory(path("spsa"));
    write("spsa/paths.txt", spsaPathsText(state, 6));
    const CommandRun report = runCommand(TOOL + " report --spsa " + path("spsa").string() +
                                         " --out " + path("spsa.html").string() + " 2>&1");
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_NE(report.output.find("20 iterations of SPSA"), std::string::npos) << report.output;

    const std::string browser = headlessChromium(path("profile"));
    const std::string page = "file://" + path("spsa.html").string();
    const CommandRun dom = runCommand(browser + "--dump-dom " + page + " 2>/dev/null");
    ASSERT_EQ(dom.status, 0);
    for (const char* part : {"<h2 id=\"spsa\">", "20 iterations, 120 games", ">RazorMargin<",
                             ">LmrHistoryDivisor<", "value after each iteration"}) {
        EXPECT_NE(dom.output.find(part), std::string::npos) << part;
    }
    // One chart per search constant; the count comes from the table itself, so a constant added
    // there needs no change here.
    EXPECT_EQ(occurrences(dom.output, "<svg xmlns"), SEARCH_CONSTANTS.size());

    const CommandRun shot =
        runCommand(browser + "--window-size=1280,900 --screenshot=" + path("spsa.png").string() +
                   " " + page + " 2>/dev/null");
    ASSERT_EQ(shot.status, 0);
    const std::string png = read("spsa.png");
    EXPECT_EQ(pngSize(png), std::make_pair(1280u, 900u));
    EXPECT_GT(png.size(), 20000u);
}

}  // namespace
}  // namespace tarn::test
