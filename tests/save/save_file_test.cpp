#include "save/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/puzzle.h"
#include "tests/support/scripted_random.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaly-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(Program());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Program() const { return root_ / "program"; }
    fs::path ProgramFile() const { return Program() / "Tessaly.dat"; }
    fs::path State() const { return root_ / "state"; }
    fs::path UserFile() const { return State() / "tessaly" / "Tessaly.dat"; }
    SaveEnvironment Env() const { return {State().string(), (root_ / "home").string()}; }

    // A "program folder" inside a regular file: nobody, root included, can create files there.
    fs::path Unwritable() const {
        Write(root_ / "plain-file", "");
        return root_ / "plain-file" / "program";
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A freshly dealt game, told apart by its window place.
    static SavedGame Game(int32_t left) {
        const Settings lists{4, 0, 6, 0};
        Random dealer(3);
        BoardState board;
        NewGame(board, lists, dealer);
        return SavedGameOf(board, left, -45, lists);
    }
    static std::string FileOf(const SavedGame& g) {
        Random random(11);
        return FormatSavedGame(g, random);
    }

    fs::path root_;
};

TEST_F(SaveFileTest, ChooseSavePathsPrefersTheProgramFolderAndFallsBackPerUser) {
    const fs::path home = root_ / "home";
    const fs::path homeFile = home / ".local" / "state" / "tessaly" / "Tessaly.dat";
    const fs::path unwritable = Unwritable();
    fs::create_directories(root_ / "taken-program" / "Tessaly.dat");

    const struct {
        const char* name;
        fs::path program;
        SaveEnvironment env;
        SavePaths expected;
    } cases[] = {
        {"writable", Program(), Env(), {{ProgramFile(), UserFile()}, ProgramFile()}},
        {"installed under /usr",
         "/usr/games/../bin",
         Env(),
         {{UserFile(), "/usr/games/../bin/Tessaly.dat"}, UserFile()}},
        {"unwritable", unwritable, Env(), {{UserFile(), unwritable / "Tessaly.dat"}, UserFile()}},
        {"a folder named Tessaly.dat in the way",
         root_ / "taken-program",
         Env(),
         {{UserFile(), root_ / "taken-program" / "Tessaly.dat"}, UserFile()}},
        {"no XDG_STATE_HOME",
         unwritable,
         {"", home.string()},
         {{homeFile, unwritable / "Tessaly.dat"}, homeFile}},
        {"a relative XDG_STATE_HOME",
         unwritable,
         {"state", home.string()},
         {{homeFile, unwritable / "Tessaly.dat"}, homeFile}},
        {"no home at all", unwritable, {"", ""}, {{unwritable / "Tessaly.dat"}, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseSavePaths(c.program, c.env), c.expected);
    }
    EXPECT_TRUE(Entries(Program()).empty()) << "the probe must not leave a file behind";
}

TEST_F(SaveFileTest, SaveGameReplacesTheFileAndRestoreGameReadsItBack) {
    const SavePaths paths = ChooseSavePaths(Program(), Env());
    Random random(3);
    ASSERT_TRUE(SaveGame(Game(1), random, paths));
    ASSERT_TRUE(SaveGame(Game(2), random, paths));
    EXPECT_EQ(Entries(Program()), std::vector<std::string>{"Tessaly.dat"});
    EXPECT_FALSE(fs::exists(State())) << "the per-user folder is only made when it is needed";
    EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(2));
    EXPECT_EQ(RestoreGame(paths), Game(2));
}

TEST_F(SaveFileTest, AnUnwritableProgramFolderSavesToTheUserStateFolder) {
    SaveEnvironment env = Env();
    env.XdgStateHome = (State() / "deep").string();  // not there yet: made private to the user
    const SavePaths paths = ChooseSavePaths(Unwritable(), env);
    Random random(3);
    ASSERT_TRUE(SaveGame(Game(7), random, paths));
    const fs::path made = State() / "deep" / "tessaly";
    EXPECT_TRUE(fs::is_regular_file(made / "Tessaly.dat"));
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    EXPECT_EQ(RestoreGame(paths), Game(7));
}

TEST_F(SaveFileTest, RestoreGameTakesTheFirstFileThatHoldsAGame) {
    const struct {
        const char* name;
        bool programWritable;
        std::optional<std::string> programFile;  // nullopt: a folder named Tessaly.dat
        std::string userFile;
        std::optional<SavedGame> expected;
    } cases[] = {
        {"the program folder's game first", true, FileOf(Game(1)), FileOf(Game(2)), Game(1)},
        {"an empty file in the program folder", true, "", FileOf(Game(2)), Game(2)},
        {"no file in the program folder", true, "missing", FileOf(Game(2)), Game(2)},
        {"a folder in its place", true, std::nullopt, FileOf(Game(2)), Game(2)},
        {"the per-user game first when it is the one written", false, FileOf(Game(1)),
         FileOf(Game(2)), Game(2)},
        {"no game anywhere", true, "garbage", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(ProgramFile());
        fs::remove_all(State());
        if (!c.programFile) {
            fs::create_directory(ProgramFile());
        } else if (*c.programFile != "missing") {
            Write(ProgramFile(), *c.programFile);
        }
        Write(UserFile(), c.userFile);
        SavePaths paths = ChooseSavePaths(Program(), Env());
        if (!c.programWritable) paths = {{UserFile(), ProgramFile()}, UserFile()};
        EXPECT_EQ(RestoreGame(paths), c.expected);
    }
}

TEST_F(SaveFileTest, AFailedWriteLeavesThePreviousGameIntact) {
    const std::string previous = FileOf(Game(1));
    Write(ProgramFile(), previous);
    const SavePaths paths = ChooseSavePaths(Program(), Env());

    // The file size limit binds root too: the write stops part way with EFBIG.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Random random(3);
    const bool saved_ok = SaveGame(Game(2), random, paths);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(Read(ProgramFile()), previous);
    EXPECT_EQ(Entries(Program()), std::vector<std::string>{"Tessaly.dat"});
    EXPECT_FALSE(WriteFileAtomically(root_ / "missing" / "Tessaly.dat", previous));
}

TEST_F(SaveFileTest, SaveGameRefusesAGameItCouldNotRestoreAndKeepsThePreviousOne) {
    const std::string previous = FileOf(Game(1));
    Write(ProgramFile(), previous);
    SavedGame broken = Game(2);
    broken.Lists.Width = 7;
    test::ScriptedRandom random({}, Random(1));
    EXPECT_FALSE(SaveGame(broken, random, ChooseSavePaths(Program(), Env())));
    EXPECT_EQ(random.Drawn(), 0u);
    EXPECT_EQ(Read(ProgramFile()), previous);
    EXPECT_FALSE(SaveGame(Game(2), random, SavePaths{{ProgramFile()}, std::nullopt}));
}

TEST_F(SaveFileTest, AnOversizedFileIsNoSavedGame) {
    const std::string padded = FileOf(Game(1)) + std::string(kMaxSavedGameBytes, '\n');
    ASSERT_TRUE(ParseSavedGame(padded).has_value());
    Write(ProgramFile(), padded);
    EXPECT_FALSE(RestoreGame(ChooseSavePaths(Program(), Env())).has_value());
    EXPECT_FALSE(ReadFile(ProgramFile(), kMaxSavedGameBytes).has_value());
    EXPECT_EQ(ReadFile(ProgramFile(), 2 * kMaxSavedGameBytes), padded);
}

}  // namespace
}  // namespace tessaly
