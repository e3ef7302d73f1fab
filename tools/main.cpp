// tarn-tool: the developer's bench beside the engine (perft, move lists,
// evaluation, search, tablebases and benchmark on a FEN).
#include <cstdio>
#include <iostream>
#include <string_view>

#include "commands.h"
#include "nnue/network_file.h"
#include "uci/eval_file_option.h"
#include "weights/weights_file.h"

namespace tarn::tool {

// Returns status 2, the same as for a wrong call, so that a command can report and leave in one
// return statement.
int fail(const std::string& message) {
    std::cerr << "error: " << message << '\n';
    return 2;
}

// Status 1 sets a run that broke down apart from a call that was refused; match uses it when a
// finished game cannot be written.
int failRun(const std::string& message) {
    fail(message);
    return 1;
}

// On entry i stands at the option and after a load at its value, so the caller's loop increment
// reaches the next option. When the value is missing, i stays put.
std::optional<std::string> readWeightsOption(const Arguments& args, std::size_t& i,
                                             EvaluationParameters& weights) {
    if (i + 1 >= args.size()) return "missing value after " + args[i];
    return loadWeights(args[++i], weights);
}

std::optional<std::string> readNetworkOption(const Arguments& args, std::size_t& i,
                                             std::shared_ptr<const nnue::Network>& network) {
    if (i + 1 >= args.size()) return "missing value after " + args[i];
    // A null network stands for the handwritten evaluation. The reset also clears a network read
    // from an earlier option, so the last one given wins.
    if (args[++i] == HANDWRITTEN_EVALUATION_NAME) {
        network.reset();
        return std::nullopt;
    }
    // Loaded into a fresh object and handed over only on success, so a failed load leaves the
    // caller's network as it was.
    auto read = std::make_shared<nnue::Network>();
    if (auto error = nnue::loadNetwork(args[i], *read)) return error;
    network = std::move(read);
    return std::nullopt;
}

// Null covers two cases: the default names the handwritten evaluation, or the network file could
// not be loaded. The load error is dropped, so a caller cannot tell which it was.
std::shared_ptr<const nnue::Network> defaultNetwork() {
    if (DEFAULT_EVAL_FILE == HANDWRITTEN_EVALUATION_NAME) return nullptr;
    auto read = std::make_shared<nnue::Network>();
    if (nnue::loadNetwork(std::string(DEFAULT_EVAL_FILE), *read)) return nullptr;
    return read;
}

namespace {

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
    // An empty usage keeps the command out of the list and turns off its --help here, as for
    // worker, which GameWorkers starts. A usage containing the word LIMITS makes commandHelp add
    // the limits line.
    std::string_view usage;
};

// main runs the first row whose name matches, so names must be unique, and usage lists the rows in
// this order. The worker row must keep the name that GameWorkers passes when it starts this
// program, or local games cannot be played.
constexpr Command commands[] = {
    {"perft", perftCommand, "perft FEN DEPTH"},
    {"divide", divideCommand, "divide FEN DEPTH"},
    {"moves", movesCommand, "moves FEN"},
    {"captures", capturesCommand, "captures FEN"},
    {"eval", evalCommand, "eval FEN [--plies N] [--terms] [--weights W] [--net FILE]"},
    {"search", searchCommand,
     "search FEN [--depth D] [--time MS] [--seed S] [--weights W] [--search classic|modern]\n"
     "      [--net FILE|handwritten] (the modern search with a network; by default the UCI "
     "mode's)"},
    {"bench", benchCommand,
     "bench [--depth D] [--weights W] [--search classic|modern] [--net FILE|handwritten]"},
    {"suite", suiteCommand,
     "suite FILE.epd [--time MS] [--nodes N] [--depth D] [--search classic|modern]\n"
     "      [--weights W] (1000 ms a position, the modern search with the built-in weights)"},
    {"tb", tablebaseCommand, "tb FEN --path FOLDER [--cache MB] [--moves]"},
    {"evolution", evolutionCommand,
     "evolution N [--jobs J | --mpi] [--move-time MS] [--depth D] [--nodes N] [--seed S]"},
    {"test", testCommand,
     "test N [--jobs J | --mpi] [--move-time MS] [--depth D] [--nodes N] [--seed S]"},
    {"worker", workerCommand, ""},
    {"selfplay", selfplayCommand,
     "selfplay N --out FILE.pgn [LIMITS] [--jobs J | --mpi] [--seed S] [--weights W]\n"
     "      [--search classic|modern] [--net FILE] [--random-plies R | --openings FILE]"},
    {"datagen", datagenCommand,
     "datagen --out FILE.bin --games N | --positions P [LIMITS] [--jobs J | --mpi] [--seed S]\n"
     "      [--player P] [--random-plies R | --openings FILE] [--resume]\n"
     "      (5000 nodes a move unless LIMITS say otherwise; P as match's players,\n"
     "      by default the modern search with the built-in weights)"},
    {"datagen-text", datagenTextCommand, "datagen-text IN.bin OUT.txt"},
    {"datagen-bin", datagenBinCommand, "datagen-bin IN.txt OUT.bin"},
    {"match", matchCommand,
     "match A B [C ...] [--gauntlet | --round-robin] [--games N] [--sprt ELO0 ELO1] [LIMITS]\n"
     "      [--jobs J | --mpi] [--seed S] [--openings FILE.fen|FILE.epd|FILE.pgn [--plies N]]\n"
     "      [--out FILE.pgn]\n"
     "      (players: [classic:|modern:] and default, a weights or population file;\n"
     "      modern:net=FILE, the modern search with a network;\n"
     "      or uci:PATH[:NAME=VALUE,...], an outside UCI engine and its options)"},
    {"spsa", spsaCommand,
     "spsa --dir DIR [--games N] [--pairs P] [LIMITS] [--jobs J | --mpi] [--seed S]\n"
     "      [--a A] [--c C] [--A A] [--alpha X] [--gamma X] [--openings FILE.fen]\n"
     "      or spsa --resume DIR [--games N] [--jobs J | --mpi]\n"
     "      (the modern search's constants by SPSA; DIR/tuned.txt plays as modern:constants=FILE)"},
    {"plot", plotCommand,
     "plot [--evolution average_and_desviation.txt] [--errors DIR/errors.txt | --fit DIR]\n"
     "      --out FILE.svg"},
    {"report", reportCommand,
     "report [--fit DIR] [--match FILE.pgn [--sprt ELO0 ELO1]]\n"
     "      [--evolution average_and_desviation.txt] [--train DIR] [--spsa DIR] --out FILE.html"},
    {"tune", tuneCommand,
     "tune FILE.pgn|FILE.epd... --out DIR [--threads T] [--passes P] [--patience N]\n"
     "      [--held-out PERCENT] [--seed S] [--penalty L] [--rate R] [--steps N] [--piece-values]\n"
     "      [--skip-plies N] [--extra-terms] [--freeze NAME,...] [--bounds NAME=LO:HI,...]\n"
     "      [--export-epd FILE] [--weights W] [--resume]"},
    {"train", trainCommand,
     "train DATA.bin... --out DIR [--threads T] [--hidden H] [--buckets B] [--epochs N]\n"
     "      [--batch N] [--rate R] [--drop F] [--drop-every N] [--weight-decay W]\n"
     "      [--lambda L] [--power P] [--held-out PERCENT] [--seed S] [--checkpoint-every N]\n"
     "      [--resume]"},
};

// Written by hand, apart from readGameOption, so a limit added there has to be added here to be
// shown.
constexpr std::string_view LIMITS =
    "LIMITS: [--depth D] [--time MS | --tc BASE+INC [--overhead MS] [--grace MS]] [--nodes N]\n";

// Every command's usage: on standard error after a wrong call (status 2), on
// standard output when asked for (status 0).
int usage(std::ostream& out, int status) {
    out << "usage: tarn-tool COMMAND ... (tarn-tool COMMAND --help for one command)\n";
    for (const Command& command : commands) {
        if (!command.usage.empty()) out << "  tarn-tool " << command.usage << '\n';
    }
    out << LIMITS;
    return status;
}

// Meant for the first word, where no command is called help. After a command, main accepts just
// --help and -h, since a bare help there could be a file or a player.
bool asksForHelp(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

// One command's usage, and the limits where it takes them.
int commandHelp(const Command& command) {
    std::cout << "usage: tarn-tool " << command.usage << '\n';
    // match has [LIMITS] in its usage and gets the line; evolution spells out its own options and
    // does not.
    if (command.usage.find("LIMITS") != std::string_view::npos) std::cout << LIMITS;
    return 0;
}

}  // namespace
}  // namespace tarn::tool

int main(int argc, char** argv) {
    using namespace tarn::tool;
    // Guards argv[1], and keeps argv + 2 below within the array: with a command name alone the
    // range is empty and args has no elements.
    if (argc < 2) return usage(std::cerr, 2);
    const std::string_view name = argv[1];
    if (asksForHelp(name)) return usage(std::cout, 0);
    const Arguments args(argv + 2, argv + argc);
    for (const Command& command : commands) {
        if (command.name == name) {
            // Before the command reads anything, so that no run starts and no folder is made.
            if (!command.usage.empty() && args.size() == 1 &&
                (args[0] == "--help" || args[0] == "-h"))
                return commandHelp(command);
            // Also reached when --help stands among other arguments, which leaves it to the
            // command; match has no such option and refuses it.
            const int status = command.run(args);
            std::cout.flush();
            return status;
        }
    }
    return usage(std::cerr, 2);
}
