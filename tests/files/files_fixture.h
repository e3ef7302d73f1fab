/*
 * Gives each test a new directory under /tmp and helpers that read, write and list files in it by
 * name. SetUp creates it and stores its path, which the helpers build on, so they can be used only
 * after SetUp has run. TearDown deletes it with all it holds.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarn::test {

// A fresh directory for each test, removed afterwards.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/tarn-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::filesystem::path path(const std::string& name) const { return directory / name; }

    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as "", just like an empty one.
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    // The names in the directory, so that a left-over temporary shows.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            found.push_back(entry.path().filename().string());
        // The iteration order of a directory is unspecified.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path directory;
};

}  // namespace tarn::test
