#include "files/text_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace tarn::test {
namespace {

TEST(TextFiles, BoundedLinesKeepTheirStartAndSayWhenTheyWereCut) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> cuts;
    } cases[] = {
        {"ab\ncd", {"ab", "cd"}, {false, false}},
        {"ab\n\n", {"ab", ""}, {false, false}},
        {"", {}, {}},
        {"abcdefgh\nxy\n", {"abcd", "xy"}, {true, false}},
        {std::string(100000, '\0'), {std::string(4, '\0')}, {true}},  // a file without line ends
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<std::string> lines;
        std::vector<bool> cuts;
        std::string line;
        for (bool cut = false; getBoundedLine(in, line, 4, cut);) {
            lines.push_back(line);
            cuts.push_back(cut);
        }
        EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
        EXPECT_EQ(cuts, c.cuts) << c.text.substr(0, 20);
    }
}

TEST(TextFiles, AFileKeptAsideNeverReplacesOneKeptEarlier) {
    char pattern[] = "/tmp/tarn-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path directory = pattern;
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(directory / name) << text;
    };
    const auto read = [&](const std::string& name) {
        std::ifstream in(directory / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    write("members.txt.damaged", "first");
    write("members.txt", "second");
    EXPECT_EQ(keepAside(directory / "members.txt", ".damaged"),
              directory / "members.txt.damaged.2");
    EXPECT_FALSE(std::filesystem::exists(directory / "members.txt"));
    write("members.txt", "third");
    EXPECT_EQ(keepAside(directory / "members.txt", ".damaged"),
              directory / "members.txt.damaged.3");
    EXPECT_EQ(read("members.txt.damaged"), "first");
    EXPECT_EQ(read("members.txt.damaged.2"), "second");
    EXPECT_EQ(read("members.txt.damaged.3"), "third");
    EXPECT_EQ(keepAside(directory / "absent", ".damaged"), std::nullopt);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tarn::test
