/*
 * Checks the two text forms of a population: the members file, which holds a resume index and then
 * every weight of every member, and the statistics report. Tests build a text with membersText or
 * statisticsText, or write a real file in the fixture's directory, then compare lines or read it
 * back with readMembers. That reader returns the resume index, or -1 when the file is absent or
 * ends early. The fixture's warnings stream collects what the writers complain about, so a test
 * can show that a write was silent or warned once.
 */
#include "weights/population.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using PopulationFileTest = TuningTest;

// Lines start..end (1-based, inclusive) of a text joined back with line ends.
std::string joinLines(const std::vector<std::string>& lines, std::size_t count) {
    // Takes the first `count` lines, each with its line end. A count of 0 gives an empty text and
    // a count past the end gives all lines, so callers can cut a file at a chosen line.
    std::string text;
    for (std::size_t n = 0; n < count && n < lines.size(); ++n) text += lines[n] + '\n';
    return text;
}

// The names in a directory, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before tests compare them
    // with an expected list. A leftover temporary would show up as an extra name.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PopulationFileTest, WriteThenReadRestoresIndexAndAllWeights) {
    const Population written = spreadPopulation();
    writeMembers(path(MEMBERS_FILE), written, 17, warnings);

    const std::vector<std::string> lines = linesOf(read(MEMBERS_FILE));
    // The index and a blank line, then 50 members of 36 lines each (35 weights and a blank): 2 +
    // 50 * 36 = 1802.
    ASSERT_EQ(lines.size(), 1802u);
    EXPECT_EQ(lines[0], "17");
    EXPECT_EQ(lines[1], "");
    // Member 0: weights 0..34 on lines 3..37, then an empty line; member 1 follows.
    EXPECT_EQ(lines[2], std::to_string(written[0].getParameter(0)));
    EXPECT_EQ(lines[36], std::to_string(written[0].getParameter(34)));
    EXPECT_EQ(lines[37], "");
    // Weight p of member m stands at lines[2 + 36 * m + p], so member 1 begins at 2 + 36 = 38.
    EXPECT_EQ(lines[38], std::to_string(written[1].getParameter(0)));
    EXPECT_EQ(lines[1801], "");
    EXPECT_EQ(read(MEMBERS_FILE).back(), '\n');

    Population restored;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), restored), 17);
    EXPECT_EQ(restored, written);
    // Only the finished file may remain: the writer's temporary has taken its final name by now.
    EXPECT_EQ(entriesOf(directory), std::vector<std::string>{MEMBERS_FILE});
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(PopulationFileTest, ReaderSkipsBlankLinesAndReadsLineEndsOfEitherKind) {
    const Population written = spreadPopulation();
    const std::vector<std::string> lines = linesOf(membersText(written, 5));
    std::string withoutBlanks, extraBlanks, crlf;
    for (const std::string& line : lines) {
        // The same numbers in three layouts. Places are found by counting numbers, not lines, so
        // dropping or multiplying blank lines must not shift a weight to another member. In the
        // CRLF text a blank line still holds a carriage return and has to count as blank.
        if (!line.empty()) withoutBlanks += line + '\n';
        extraBlanks += "\n" + line + "\n\n";
        crlf += line + "\r\n";
    }
    for (const std::string& text : {withoutBlanks, extraBlanks, crlf, withoutBlanks + "\n\n\n"}) {
        std::istringstream in(text);
        Population restored;
        EXPECT_EQ(readMembers(in, restored), 5);
        EXPECT_EQ(restored, written);
    }
}

TEST_F(PopulationFileTest, IncompleteFileFillsWhatItReachesAndReturnsMinusOne) {
    const Population written = spreadPopulation();
    const std::vector<std::string> lines = linesOf(membersText(written, 3));
    struct Case {
        std::size_t lineCount;
        int completeMembers;
        int weightsOfNext;
    };
    // 2 + 49 * 36 lines end just after member 48, so the last member has nothing; 10 more lines
    // give it weights 0..9, and 34 more leave out only its final weight. The last two cases are a
    // file with the index alone and an empty one.
    for (const Case c : {Case{2 + 49 * 36, 49, 0}, Case{2 + 49 * 36 + 10, 49, 10},
                         Case{2 + 49 * 36 + 34, 49, 34}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        std::istringstream in(joinLines(lines, c.lineCount));
        Population restored;
        // The result is -1 even where the index 3 was read, so a cut file cannot be taken for a
        // checkpoint to resume from.
        EXPECT_EQ(readMembers(in, restored), -1) << c.lineCount;
        for (int m = 0; m < c.completeMembers; ++m) EXPECT_EQ(restored[m], written[m]);
        const EvaluationParameters& next = restored[c.completeMembers];
        for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
            // Weights the file does not reach keep the defaults of the newly built population.
            const int expected = static_cast<int>(p) < c.weightsOfNext
                                     ? written[c.completeMembers].getParameter(p)
                                     : EvaluationParameters{}.getParameter(p);
            EXPECT_EQ(next.getParameter(p), expected) << c.lineCount << " weight " << p;
        }
    }
}

TEST_F(PopulationFileTest, MissingFileLeavesPopulationAndReturnsMinusOne) {
    Population population = spreadPopulation();
    // The population holds non-default values beforehand, so a reader that reset it before finding
    // the file missing would fail here.
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), -1);
    EXPECT_EQ(population, spreadPopulation());
}

TEST_F(PopulationFileTest, NumbersAreReadAtLineStartAndClampedToTheirRange) {
    const Population defaults;
    std::vector<std::string> lines = linesOf(membersText(defaults, 0));
    struct Case {
        std::string firstLine;
        int resumeIndex;
        std::string weightLine;
        std::uint32_t index;
        int weight;
    };
    // Leading spaces and a plus sign are accepted, text after the number is ignored, and a line
    // without a number reads as 0. Weights are clamped to their own range: 250 becomes 0 for
    // weight 0, and -150 becomes -100 for weight 34. The resume index gets no such range: -3 comes
    // back as it is, and a number too large for an int becomes the largest int.
    for (const Case& c : {Case{"0", 0, "250", 0, 0}, Case{" +12 ", 12, "  -7xyz", 0, -7},
                          Case{"-3", -3, "abc", 1, 0}, Case{"49", 49, "-999", 2, 0},
                          Case{"99999999999999", 2147483647, "99999999999999", 3, 200},
                          Case{"x", 0, "-150", 34, -100}, Case{"7", 7, "42", 4, 42}}) {
        std::vector<std::string> edited = lines;
        edited[0] = c.firstLine;
        edited[2 + c.index] = c.weightLine;  // member 0
        std::istringstream in(joinLines(edited, edited.size()));
        Population restored;
        EXPECT_EQ(readMembers(in, restored), c.resumeIndex) << c.firstLine;
        EXPECT_EQ(restored[0].getParameter(c.index), c.weight) << c.weightLine;
    }
}

TEST_F(PopulationFileTest, DefaultPopulationReportsDefaultsWithoutSpread) {
    const Population defaults;
    const std::vector<std::string> lines = linesOf(statisticsText(defaults));
    // 35 weight lines, a blank, the total and two blanks make 39. The closing blanks keep reports
    // apart when they are appended to one file.
    ASSERT_EQ(lines.size(), 39u);
    const EvaluationParameters parameters;
    // The report numbers weights from 1 while getParameter counts from 0, hence p + 1.
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        const std::string value = std::to_string(parameters.getParameter(p));
        EXPECT_EQ(lines[p],
                  std::to_string(p + 1) + ": default=" + value + ", av=" + value + ", sd=0");
    }
    EXPECT_EQ(lines[35], "");
    EXPECT_EQ(lines[36], "TOTAL DESVIATION=0");
    EXPECT_EQ(lines[37], "");
    EXPECT_EQ(lines[38], "");
}

TEST_F(PopulationFileTest, ReportUsesTheDefaultFloatingFormat) {
    Population population;
    // Half the members at 0 and half at 25 give a mean of 12.5 and 50 * 12.5 * 12.5 = 7812.5 as
    // the sum of squares. The sample deviation is sqrt(7812.5 / 49) = 12.6269; dividing by 50
    // would print 12.5 instead.
    for (int m = 0; m < POPULATION_SIZE; ++m) population[m].setParameter(2, m < 25 ? 0 : 25);
    const std::vector<std::string> lines = linesOf(statisticsText(population));
    EXPECT_EQ(lines[0], "1: default=-10, av=-10, sd=0");
    EXPECT_EQ(lines[2], "3: default=40, av=12.5, sd=12.6269");
    // The total is the sum of the weights' deviations, and only weight 2 varies here.
    EXPECT_EQ(lines[36], "TOTAL DESVIATION=12.6269");
    // The spread population: weight p of member m is lowest + m, so the mean is
    // lowest + 24.5 and the sample deviation sqrt(50 * 51 / 12) = 14.5774.
    const std::vector<std::string> spread = linesOf(statisticsText(spreadPopulation()));
    EXPECT_EQ(spread[0], "1: default=-10, av=-75.5, sd=14.5774");
    EXPECT_EQ(spread[3], "4: default=20, av=24.5, sd=14.5774");
    // The sum takes the 35 unrounded deviations: 35 * 14.57738 = 510.208, where adding the printed
    // 14.5774 would give 510.209.
    EXPECT_EQ(spread[36], "TOTAL DESVIATION=510.208");
}

TEST_F(PopulationFileTest, ReportIsAppended) {
    writeStatistics(path(STATISTICS_FILE), Population{}, warnings);
    writeStatistics(path(STATISTICS_FILE), spreadPopulation(), warnings);
    EXPECT_EQ(read(STATISTICS_FILE),
              statisticsText(Population{}) + statisticsText(spreadPopulation()));
}

// A file saved by an editor that starts it with a UTF-8 byte-order mark.
TEST_F(PopulationFileTest, ByteOrderMarkIsSkipped) {
    // A mark left in place would stop the first line from starting with a number, and the index
    // would come back as 0 instead of 31.
    const Population written = spreadPopulation();
    std::string crlf;
    for (const std::string& line : linesOf(membersText(written, 31))) crlf += line + "\r\n";
    for (const std::string& text : {membersText(written, 31), crlf}) {
        write(MEMBERS_FILE, "\xEF\xBB\xBF" + text);
        Population restored;
        EXPECT_EQ(readMembers(path(MEMBERS_FILE), restored), 31);
        EXPECT_EQ(restored, written);
    }
}

// Two runs checkpointing in one directory at once: each writer has its own
// temporary, so every write lands whole and none is lost with a warning.
TEST_F(PopulationFileTest, ConcurrentWritersInOneDirectoryEachLandWhole) {
    const Population first = spreadPopulation();
    const Population second{};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            // A child's memory is separate from the parent's, so its warnings go to its own stream
            // and reach the parent only as the exit status.
            std::ostringstream own;
            for (int n = 0; n < 100; ++n)
                writeMembers(path(MEMBERS_FILE), w == 0 ? first : second, w, own);
            // _exit ends the child here, so it neither runs the remaining tests nor flushes output
            // buffers copied from the parent.
            _exit(own.str().empty() ? 0 : 1);
        }
    }
    // Both children must have ended before the file is read. WIFEXITED also makes a child killed
    // by a signal fail the test.
    for (const pid_t pid : writers) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer warned";
    }
    const std::string text = read(MEMBERS_FILE);
    // Either writer may be last, but the index and the weights must come from the same one: 0 with
    // the first population or 1 with the second.
    EXPECT_TRUE(text == membersText(first, 0) || text == membersText(second, 1));
    EXPECT_EQ(entriesOf(directory), std::vector<std::string>{MEMBERS_FILE});
}

TEST_F(PopulationFileTest, UnwritableFilesWarnOnceAndLeaveNoTemporary) {
    // The rename fails where a directory has the file's name; its temporary goes.
    std::filesystem::create_directories(directory / MEMBERS_FILE / "inside");
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 9, warnings);
    EXPECT_EQ(entriesOf(directory), std::vector<std::string>{MEMBERS_FILE});

    // Here the parent directory does not exist, so there is nowhere to put even a temporary.
    writeMembers(directory / "missing" / MEMBERS_FILE, Population{}, 4, warnings);
    writeStatistics(directory / "missing" / STATISTICS_FILE, Population{}, warnings);
    const std::vector<std::string> lines = linesOf(warnings.str());
    // One warning for each of the three failed calls, in call order: two about the members file,
    // then one about the statistics.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::size_t n : {0u, 1u}) {
        EXPECT_EQ(lines[n].find("warning: cannot write"), 0u) << lines[n];
        EXPECT_NE(lines[n].find(MEMBERS_FILE), std::string::npos) << lines[n];
    }
    EXPECT_NE(lines[2].find(STATISTICS_FILE), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
