/*
 * Turns a Message into bytes and back. encodeMessage picks the writeBody overload for the held
 * type, which writes a kind word and then the fields through a MessageWriter; decodeMessage reads
 * the kind word and runs the matching reads on a MessageReader. The bytes carry no field names, so
 * a reader must take the fields in the order and form its writeBody gave them, and a change to one
 * side needs the same change on the other. The read helpers do not test for errors as they go: the
 * reader remembers the first one, and decodeMessage asks once at the end.
 */
#include "workers/messages.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "eval/learnable_values.h"

namespace tarn {

namespace {

// Numbers end with a blank; a text is its length, a colon and its bytes.
class MessageWriter {
  public:
    void number(long long value) {
        bytes_ += std::to_string(value);
        bytes_ += ' ';
    }
    // "stop" becomes "4:stop ". The length in front lets a text hold blanks, colons and line ends,
    // as PGN and FEN do, without any escaping.
    void text(std::string_view value) {
        bytes_ += std::to_string(value.size());
        bytes_ += ':';
        bytes_ += value;
        bytes_ += ' ';
    }
    // Moves the bytes out, so this is the last call on a writer.
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// Reads what MessageWriter wrote; any malformed field makes the whole reading bad.
class MessageReader {
  public:
    // Keeps only a view: the bytes must outlive the reader.
    explicit MessageReader(std::string_view bytes) : rest_(bytes) {}

    long long number(long long lowest = std::numeric_limits<long long>::min(),
                     long long highest = std::numeric_limits<long long>::max()) {
        long long value = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        // The closing blank must be there, so a number cut off at the end of the bytes fails
        // instead of being read as a shorter one. A value outside the caller's range fails in the
        // same way.
        if (error != std::errc{} || end == rest_.data() + rest_.size() || *end != ' ' ||
            value < lowest || value > highest) {
            return fail();
        }
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()) + 1);
        return value;
    }
    int integer() {
        return static_cast<int>(
            number(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // Returns a copy of the text, or an empty one on failure; since an empty text is also a valid
    // value, only ok() or finished() tells the two apart.
    std::string text() {
        std::size_t length = 0;
        const auto [end, error] =
            std::from_chars(rest_.data(), rest_.data() + rest_.size(), length);
        if (error != std::errc{} || end == rest_.data() + rest_.size() || *end != ':') {
            fail();
            return {};
        }
        const std::size_t start = static_cast<std::size_t>(end - rest_.data()) + 1;
        // For "4:stop " start is 2 and 5 bytes are left, just enough for the 4 and the blank. With
        // the largest possible length, length + 1 wraps to 0 and start + length lands on the
        // colon, which is not a blank, so that fails too.
        if (rest_.size() - start < length + 1 || rest_[start + length] != ' ') {
            fail();
            return {};
        }
        std::string value(rest_.substr(start, length));
        rest_.remove_prefix(start + length + 1);
        return value;
    }
    // A count of things that follow, each of which takes at least two bytes.
    std::size_t count() {
        // The bound keeps a resize in proportion to the bytes that are there: with 10 bytes left,
        // a count above 5 fails before anything is allocated for it.
        return static_cast<std::size_t>(number(0, static_cast<long long>(rest_.size() / 2)));
    }
    bool ok() const { return ok_; }
    // Bytes left over after the last field also make a message invalid.
    bool finished() const { return ok_ && rest_.empty(); }

  private:
    // Dropping the rest makes every later read fail as well, and a failed count is 0, so the loops
    // over vectors end at once. The 0 returned may lie outside the range the caller asked for; it
    // must not be used before ok_ is checked.
    long long fail() {
        ok_ = false;
        rest_ = {};
        return 0;
    }

    std::string_view rest_;
    bool ok_ = true;
};

// Every learnable value in the table's order, as it stands: a message carries the
// weights, it does not clamp them.
void writeParameters(MessageWriter& out, const EvaluationParameters& parameters) {
    // Neither a count nor names are sent, so both ends must be built with the same table.
    for (const LearnableValue& value : LEARNABLE_VALUES) out.number(parameters.*value.field);
}

EvaluationParameters readParameters(MessageReader& in) {
    EvaluationParameters parameters;
    for (const LearnableValue& value : LEARNABLE_VALUES) parameters.*value.field = in.integer();
    return parameters;
}

// Whether there is one, then the program and its options.
void writeOutside(MessageWriter& out, const std::optional<UciEngineCommand>& outside) {
    out.number(outside ? 1 : 0);
    if (!outside) return;
    out.text(outside->path);
    out.number(static_cast<long long>(outside->options.size()));
    for (const auto& [name, value] : outside->options) {
        out.text(name);
        out.text(value);
    }
}

std::optional<UciEngineCommand> readOutside(MessageReader& in) {
    // A failed read gives 0 too and so ends here as "none"; decodeMessage then discards the whole
    // message.
    if (in.number(0, 1) == 0) return std::nullopt;
    UciEngineCommand engine;
    engine.path = in.text();
    engine.options.resize(in.count());
    for (auto& [name, value] : engine.options) {
        name = in.text();
        value = in.text();
    }
    return engine;
}

void writeConstants(MessageWriter& out, const SearchConstants& constants) {
    // As with the weights, no count is sent: the number of values must equal the rows of
    // SEARCH_CONSTANTS that readConstants walks through.
    for (const int value : constants.values) out.number(value);
}

// Each value inside its range, as a constants file's must be.
SearchConstants readConstants(MessageReader& in) {
    SearchConstants constants;
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row)
        constants.values[row] =
            static_cast<int>(in.number(SEARCH_CONSTANTS[row].min, SEARCH_CONSTANTS[row].max));
    return constants;
}

// readUnit mirrors this line by line. Some fields are checked more tightly there than here: a
// negative node limit, overhead or grace, or a clock base below 1, can be written but makes the
// message unreadable.
void writeBody(MessageWriter& out, const WorkUnit& unit) {
    out.text("unit");
    // The id travels as a signed number and readId refuses negative ones, so ids must stay within
    // the range of long long.
    out.number(static_cast<long long>(unit.id));
    writeParameters(out, unit.weights1);
    writeParameters(out, unit.weights2);
    out.number(static_cast<int>(unit.search1));
    out.number(static_cast<int>(unit.search2));
    writeOutside(out, unit.outside1);
    writeOutside(out, unit.outside2);
    out.text(unit.network1);
    out.text(unit.network2);
    writeConstants(out, unit.constants1);
    writeConstants(out, unit.constants2);
    out.number(unit.timePerMove);
    out.number(unit.depthLimit);
    out.number(unit.nodesPerMove);
    // The flag tells the reader whether the two clock numbers follow or the move overhead comes
    // next.
    out.number(unit.clock ? 1 : 0);
    if (unit.clock) {
        out.number(unit.clock->baseMs);
        out.number(unit.clock->incrementMs);
    }
    out.number(unit.moveOverheadMs);
    out.number(unit.timeGraceMs);
    out.number(unit.seed);
    out.number(unit.clearHash ? 1 : 0);
    out.number(static_cast<int>(unit.kind));
    out.text(unit.event);
    out.number(unit.notes ? 1 : 0);
    out.number(static_cast<long long>(unit.games.size()));
    for (const GameOrder& game : unit.games) {
        out.number(game.engine1White ? 1 : 0);
        out.number(game.seed);
        out.number(game.round);
        out.text(game.whiteName);
        out.text(game.blackName);
        out.text(game.startFen);
        out.number(static_cast<long long>(game.startMoves.size()));
        for (const std::string& move : game.startMoves) out.text(move);
    }
}

void writeBody(MessageWriter& out, const StopWork&) {
    out.text("stop");
}

void writeBody(MessageWriter& out, const GameStarted& started) {
    out.text("started");
    out.number(static_cast<long long>(started.unit));
    out.number(started.game);
    out.number(static_cast<long long>(started.time));
}

void writeBody(MessageWriter& out, const GameFinished& finished) {
    out.text("finished");
    out.number(static_cast<long long>(finished.unit));
    out.number(finished.game);
    out.number(static_cast<int>(finished.record.outcome));
    out.number(static_cast<long long>(finished.record.started));
    out.text(finished.record.pgn);
    out.text(finished.record.positions);
}

SearchKind readSearchKind(MessageReader& in) {
    // The limits are the first and last enumerators, so a kind added outside them needs a new
    // limit here. The same holds for the game kind and the outcome below.
    return static_cast<SearchKind>(
        in.number(static_cast<int>(SearchKind::CLASSIC), static_cast<int>(SearchKind::MODERN)));
}

std::uint64_t readId(MessageReader& in) {
    return static_cast<std::uint64_t>(in.number(0));
}

WorkUnit readUnit(MessageReader& in) {
    WorkUnit unit;
    unit.id = readId(in);
    unit.weights1 = readParameters(in);
    unit.weights2 = readParameters(in);
    unit.search1 = readSearchKind(in);
    unit.search2 = readSearchKind(in);
    unit.outside1 = readOutside(in);
    unit.outside2 = readOutside(in);
    unit.network1 = in.text();
    unit.network2 = in.text();
    unit.constants1 = readConstants(in);
    unit.constants2 = readConstants(in);
    unit.timePerMove = in.integer();
    unit.depthLimit = in.integer();
    unit.nodesPerMove = in.number(0);
    if (in.number(0, 1) == 1) {
        // A clock needs at least 1 ms of base time, while the increment may be 0.
        const std::int64_t base = in.number(1);
        unit.clock = TimeControl{base, in.number(0)};
    }
    unit.moveOverheadMs = in.number(0);
    unit.timeGraceMs = in.number(0);
    // The range check comes before the cast, so a larger number is refused instead of being cut to
    // 32 bits.
    unit.seed = static_cast<std::uint32_t>(in.number(0, UINT32_MAX));
    unit.clearHash = in.number(0, 1) == 1;
    unit.kind = static_cast<GameKind>(
        in.number(static_cast<int>(GameKind::CONSOLE), static_cast<int>(GameKind::DATA)));
    unit.event = in.text();
    unit.notes = in.number(0, 1) == 1;
    unit.games.resize(in.count());
    for (GameOrder& game : unit.games) {
        game.engine1White = in.number(0, 1) == 1;
        game.seed = static_cast<std::uint32_t>(in.number(0, UINT32_MAX));
        game.round = in.integer();
        game.whiteName = in.text();
        game.blackName = in.text();
        game.startFen = in.text();
        game.startMoves.resize(in.count());
        for (std::string& move : game.startMoves) move = in.text();
    }
    return unit;
}

GameFinished readFinished(MessageReader& in) {
    GameFinished finished;
    finished.unit = readId(in);
    finished.game = in.integer();
    finished.record.outcome = static_cast<GameOutcome>(in.number(
        static_cast<int>(GameOutcome::ENGINE1_WON), static_cast<int>(GameOutcome::UNFINISHED)));
    finished.record.started = static_cast<std::time_t>(in.number());
    finished.record.pgn = in.text();
    finished.record.positions = in.text();
    return finished;
}

}  // namespace

std::string encodeMessage(const Message& message) {
    MessageWriter out;
    // A type added to Message without its own writeBody does not compile, but nothing forces the
    // matching branch in decodeMessage.
    std::visit([&out](const auto& body) { writeBody(out, body); }, message);
    return out.take();
}

std::optional<Message> decodeMessage(std::string_view bytes) {
    MessageReader in(bytes);
    const std::string kind = in.text();
    std::optional<Message> message;
    if (kind == "unit") {
        message = readUnit(in);
    } else if (kind == "stop") {
        message = StopWork{};
    } else if (kind == "started") {
        GameStarted started;
        started.unit = readId(in);
        started.game = in.integer();
        started.time = static_cast<std::time_t>(in.number());
        message = started;
    } else if (kind == "finished") {
        message = readFinished(in);
    }
    // A unit that went bad halfway is already stored in message, so this test must come before it
    // is returned. An unknown kind word can pass the test when nothing follows it, but then
    // message is still empty.
    if (!in.finished()) return std::nullopt;
    return message;
}

}  // namespace tarn
