/*
 * Runs the game executable three times through the shell, with one seed and one script but a
 * different language each time, and compares the JSON scenes it dumps. Each run works in its own
 * folder, so the same dump names never collide. Every dump is then split in two: label texts
 * joined into a string, and the tree with its labels cut out. English is the reference the other
 * two languages are held against.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// The scene without its labels: what a child sees apart from the words.
nlohmann::json withoutLabels(nlohmann::json node) {
    // The node is a copy, so the caller's dump keeps its labels for other comparisons. A node
    // without children ends up with an empty array, because the lookup creates a null that
    // iterates as empty.
    nlohmann::json kept = nlohmann::json::array();
    for (auto& child : node["children"])
        if (child.value("type", "") != "Label") kept.push_back(withoutLabels(child));
    node["children"] = kept;
    return node;
}

// Joins texts depth first, each closed by a bar so that neighbouring labels cannot run together.
// The const lookup creates nothing, so nodes need a "children" key.
std::string labelTexts(const nlohmann::json& node) {
    std::string texts = node.value("type", "") == "Label" ? node.value("text", "") + "|" : "";
    for (const auto& child : node["children"]) texts += labelTexts(child);
    return texts;
}

nlohmann::json readDump(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or malformed dump yields a discarded value, which the test
    // asserts against.
    return nlohmann::json::parse(in, nullptr, false);
}

// The built-in player's seeded game, played in three languages: the words differ, nothing else
// does, at the start screen (with the notice up) and in the game.
TEST(LanguageRunTest, ASeededRunPlaysTheSameGameInEveryLanguage) {
    std::string pattern = (fs::temp_directory_path() / "picnic-languages-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "run.script") << "seconds 3.5\ndump start.json\nseconds 6.5\ndump game.json\nquit\n";
    std::map<std::string, nlohmann::json> start, game;
    for (const char* language : {"en", "fi", "el"}) {
        const fs::path run = dir / language;
        fs::create_directories(run);
        // Changing folder first matters because the script's dump names are relative.
        const std::string command = "cd " + run.string() +
                                    " && SDL_VIDEODRIVER=dummy " PICNIC_BUILD_DIR "/picnic --headless --quiet --seed 7 "
                                    "--autoplay 1 --language " +
                                    language + " --settings " + (run / "s.txt").string() + " --script " +
                                    (dir / "run.script").string() + " > log.txt 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << language << ": " << command;
        start[language] = readDump(run / "start.json");
        game[language] = readDump(run / "game.json");
        ASSERT_FALSE(start[language].is_discarded()) << language;
        ASSERT_FALSE(game[language].is_discarded()) << language;
    }
    for (const char* language : {"fi", "el"}) {
        EXPECT_NE(labelTexts(start[language]), labelTexts(start["en"])) << language << ": the notice is translated";
        EXPECT_EQ(withoutLabels(start[language]), withoutLabels(start["en"])) << language;
        EXPECT_EQ(withoutLabels(game[language]), withoutLabels(game["en"])) << language;
    }
    fs::remove_all(dir);
}

} // namespace
