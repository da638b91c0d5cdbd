// Every include between App's folders follows the link table the build uses
// (each folder's USES list), so a feature cannot reach into a sibling or a
// shared layer into a feature without the build saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELMORA_SOURCE_DIR
#error "VELMORA_SOURCE_DIR must name the source tree"
#endif
#ifndef VELMORA_LAYER_TABLE
#error "VELMORA_LAYER_TABLE must name the generated layer table"
#endif

namespace {

namespace fs = std::filesystem;

using LayerTable = std::map<std::string, std::set<std::string>>;
// Stands in as the folder name for files directly in app/. As a target it is judged like any other
// name, so a folder may include such a file only if the table lists "(root)".
const std::string kRoot = "(root)";

// "folder: used used ..." per line.
LayerTable parseTable(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Indexing creates the entry even when nothing follows the colon. "platform:" thus becomes
        // a known folder with an empty set, which differs from a folder missing from the table. A
        // folder named on two lines gets both lists merged.
        auto& uses = table[line.substr(0, colon)];
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) uses.insert(word);
    }
    return table;
}

// Everything a folder may include: what it uses, and what those use (links are public).
std::set<std::string> reachable(const LayerTable& table, const std::string& folder) {
    // The start folder is not put in here, so it appears in the result only when some chain of
    // uses leads back to it. The cycle check depends on that.
    std::set<std::string> seen;
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        const auto it = table.find(next);
        // A used name without a line of its own stays in the result but leads no further.
        if (it == table.end()) continue;
        for (const auto& used : it->second) {
            // Only names seen for the first time are queued, which makes the walk end even when
            // the table has a cycle. With home: ui, ui: services and services: platform, home
            // reaches all three.
            if (seen.insert(used).second) todo.push_back(used);
        }
    }
    return seen;
}

// The folder of a path below app/: its first component, or the root for files beside app/CMakeLists.txt.
std::string folderOf(const std::string& pathBelowApp) {
    // "dice/spec.h" gives "dice", "main.cpp" gives "(root)", and deeper paths still count under
    // their first component.
    const auto slash = pathBelowApp.find('/');
    return slash == std::string::npos ? kRoot : pathBelowApp.substr(0, slash);
}

// A source held in memory, so the same check runs on made-up files and on the real tree. The path
// uses forward slashes, which folderOf splits on.
struct SourceFile {
    std::string pathBelowApp;
    std::string text;
};

std::vector<std::string> layeringViolations(const LayerTable& table,
                                            const std::vector<SourceFile>& files) {
    // Matches quoted and angle-bracket includes alike and captures the path after app/. Includes
    // that do not start with app/ are ignored.
    static const std::regex include(R"re(#include\s+["<]app/([^">]+)[">])re");
    std::vector<std::string> violations;
    for (const auto& file : files) {
        const std::string from = folderOf(file.pathBelowApp);
        if (from == kRoot) continue; // start-up wires every folder together
        // An unknown folder is reported once per file and its includes are not looked at, since
        // there is nothing to compare them with.
        if (!table.contains(from)) {
            violations.push_back("app/" + file.pathBelowApp + ": folder '" + from +
                                 "' has no entry in the layer table");
            continue;
        }
        const auto allowed = reachable(table, from);
        for (std::sregex_iterator it(file.text.begin(), file.text.end(), include), end; it != end;
             ++it) {
            const std::string target = (*it)[1].str();
            const std::string to = folderOf(target);
            // A folder's own name is tested separately because reachable normally leaves it out.
            if (to == from || allowed.contains(to)) continue;
            violations.push_back("app/" + file.pathBelowApp + " includes app/" + target + " ('" +
                                 from + "' may not use '" + to + "')");
        }
    }
    return violations;
}

// Lists the folders that can reach themselves. One that merely leads into a cycle is not listed.
std::vector<std::string> cycles(const LayerTable& table) {
    std::vector<std::string> found;
    for (const auto& [folder, uses] : table) {
        if (reachable(table, folder).contains(folder)) found.push_back(folder);
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Quest may include platform through dice and services, and main.cpp is exempt, so neither adds a
// violation. The five come from dice, home twice (once per include style), services and coin.
TEST(AppLayers, ChecksIncludesAgainstTheTable) {
    std::istringstream tableText("platform:\nservices: platform\nui: services\n"
                                 "dice: services\nquest: dice\nhome: ui\n");
    const LayerTable table = parseTable(tableText);
    const std::vector<SourceFile> files{
        {"quest/run.cpp", "#include \"app/dice/spec.h\"\n#include \"app/platform/errors.h\"\n"},
        {"dice/spec.cpp", "#include \"app/quest/run.h\"\n"},
        {"home/card.cpp", "#include \"app/dice/spec.h\"\n#include <app/dice/x.h>\n"},
        {"services/a.cpp", "#include \"app/app_theme.h\"\n"},
        {"coin/world.cpp", "#include \"app/platform/errors.h\"\n"},
        {"main.cpp", "#include \"app/quest/run.h\"\n"},
    };
    const auto violations = layeringViolations(table, files);
    // Must stop the test on a mismatch, as the lines below index into the list. Violations keep
    // the order of the files and of the includes within them.
    ASSERT_EQ(violations.size(), 5u) << joined(violations);
    EXPECT_NE(violations[0].find("'dice' may not use 'quest'"), std::string::npos);
    EXPECT_NE(violations[1].find("app/dice/spec.h ('home' may not use 'dice')"), std::string::npos);
    EXPECT_NE(violations[2].find("app/dice/x.h ('home' may not use 'dice')"), std::string::npos);
    EXPECT_NE(violations[3].find("'services' may not use '(root)'"), std::string::npos);
    EXPECT_NE(violations[4].find("'coin' has no entry"), std::string::npos);

    std::istringstream cyclic("a: b\nb: c\nc: a\nd: a\n");
    // a, b and c form the loop; d reaches all three but nothing leads back to it. The map's key
    // order makes the result sorted.
    EXPECT_EQ(cycles(parseTable(cyclic)), (std::vector<std::string>{"a", "b", "c"}));
}

// Loads the generated table and every .h and .cpp file below app/ for the tests on the real tree.
// Both must be non-empty, otherwise the tests would pass without having checked anything.
class AppTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(VELMORA_LAYER_TABLE);
        ASSERT_TRUE(in) << "no layer table at " << VELMORA_LAYER_TABLE;
        table = parseTable(in);
        ASSERT_FALSE(table.empty());
        const fs::path app = fs::path(VELMORA_SOURCE_DIR) / "app";
        for (const auto& entry : fs::recursive_directory_iterator(app)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream source(entry.path());
            std::stringstream text;
            text << source.rdbuf();
            // generic_string gives forward slashes on every platform, as folderOf expects.
            files.push_back({fs::relative(entry.path(), app).generic_string(), text.str()});
        }
        ASSERT_FALSE(files.empty());
    }

    LayerTable table;
    std::vector<SourceFile> files;
};

TEST_F(AppTree, EveryIncludeFollowsTheLinkTable) {
    const auto violations = layeringViolations(table, files);
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

// Needed beside the include test: folders in a cycle can all reach one another, so their mutual
// includes would count as allowed there.
TEST_F(AppTree, FoldersUseEachOtherWithoutCycles) {
    EXPECT_TRUE(cycles(table).empty()) << joined(cycles(table));
}

} // namespace
