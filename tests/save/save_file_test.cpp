#include "save/save_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string,
        // and `pattern` holds the real path afterwards. Only the program folder is made here; the
        // state folder is left out so that tests can tell whether a save created it.
        std::string pattern = (fs::temp_directory_path() / "tessaly-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(Program());
    }
    // remove_all does not follow links, so what a link in the folder points at outside it stays.
    // It does need write permission on the folders inside, which is why a test that makes one
    // read-only has to undo that.
    void TearDown() override { fs::remove_all(root_); }

    fs::path Program() const { return root_ / "program"; }
    fs::path ProgramFile() const { return Program() / "Tessaly.dat"; }
    fs::path State() const { return root_ / "state"; }
    fs::path UserFile() const { return State() / "tessaly" / "Tessaly.dat"; }
    // The order is XDG_STATE_HOME, then HOME. Both lie under root_, so no test reaches the save of
    // the person who runs it.
    SaveEnvironment Env() const { return {State().string(), (root_ / "home").string()}; }

    // A "program folder" inside a regular file: nobody, root included, can create files there.
    fs::path Unwritable() const {
        Write(root_ / "plain-file", "");
        return root_ / "plain-file" / "program";
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a caller sets its time or mode. Binary mode keeps the text exactly as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ostringstream text;
        // A file that cannot be opened gives "" just as an empty one does, so where the difference
        // matters the tests also check that the file exists or list its folder.
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        // The order of the names is unspecified, so a caller that expects several must sort them
        // first. A missing folder throws, so an empty result also proves that the folder exists.
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A freshly dealt game, told apart by its window place.
    static SavedGame Game(int32_t left) {
        // The dealer's seed is fixed, so each call deals the same board: Game(1) and Game(2)
        // differ in `left` alone, and Game(2) made twice compares equal. The other coordinate,
        // -45, also takes a negative number through the file format.
        const Settings lists{4, 0, 6, 0};
        Random dealer(3);
        BoardState board;
        NewGame(board, lists, dealer);
        return SavedGameOf(board, left, -45, lists);
    }
    static std::string FileOf(const SavedGame& g) {
        // Formatting draws random numbers, so a fixed seed is what makes FileOf(Game(1)) the same
        // bytes on each call and lets a test compare a file with it.
        Random random(11);
        return FormatSavedGame(g, random);
    }

    // RestoreGame with its lines to stderr kept in log_.
    std::optional<SavedGame> Restore(SavePaths& paths) {
        // Emptied first, so that log_ holds the lines of the latest call alone and can be compared
        // as a whole.
        log_.str("");
        return RestoreGame(paths, log_);
    }

    fs::path root_;
    std::ostringstream log_;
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
        {"writable", Program(), Env(), {{ProgramFile(), UserFile()}, ProgramFile(), UserFile()}},
        {"installed in /usr/games, as the package puts it",
         "/usr/games",
         Env(),
         {{UserFile(), "/usr/games/Tessaly.dat"}, UserFile(), std::nullopt}},
        {"installed under /usr: never written, not even as a fallback",
         "/usr/games/../bin",
         Env(),
         {{UserFile(), "/usr/games/../bin/Tessaly.dat"}, UserFile(), std::nullopt}},
        {"unwritable",
         unwritable,
         Env(),
         {{UserFile(), unwritable / "Tessaly.dat"}, UserFile(), unwritable / "Tessaly.dat"}},
        {"a folder named Tessaly.dat in the way",
         root_ / "taken-program",
         Env(),
         {{UserFile(), root_ / "taken-program" / "Tessaly.dat"},
          UserFile(),
          root_ / "taken-program" / "Tessaly.dat"}},
        {"no XDG_STATE_HOME",
         unwritable,
         {"", home.string()},
         {{homeFile, unwritable / "Tessaly.dat"}, homeFile, unwritable / "Tessaly.dat"}},
        {"a relative XDG_STATE_HOME",
         unwritable,
         {"state", home.string()},
         {{homeFile, unwritable / "Tessaly.dat"}, homeFile, unwritable / "Tessaly.dat"}},
        {"no home at all",
         unwritable,
         {"", ""},
         {{unwritable / "Tessaly.dat"}, std::nullopt, unwritable / "Tessaly.dat"}},
        {"writable, no home at all", Program(), {"", ""}, {{ProgramFile()}, ProgramFile()}},
        {"not known: as unwritable, and never a fallback", "", Env(), {{UserFile()}, UserFile()}},
        {"not a full path", "program", Env(), {{UserFile()}, UserFile()}},
    };
    // Neither of the last two may probe, or make anything in, the working folder.
    const fs::path working = fs::current_path();
    fs::create_directory(root_ / "working");
    fs::current_path(root_ / "working");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePaths paths = ChooseSavePaths(c.program, c.env);
        EXPECT_EQ(paths, c.expected);
        EXPECT_EQ(
            LockFileFor(paths),
            fs::path(c.expected.WriteTo.value_or(c.expected.ReadOrder.front())).concat(".lock"));
    }
    fs::current_path(working);
    EXPECT_TRUE(Entries(Program()).empty()) << "the probe must not leave a file behind";
    EXPECT_TRUE(Entries(root_ / "working").empty());
}

TEST_F(SaveFileTest, SaveGameReplacesTheFileAndRestoreGameReadsItBack) {
    SavePaths paths = ChooseSavePaths(Program(), Env());
    Random random(3);
    ASSERT_EQ(SaveGame(Game(1), random, paths).SavedTo, ProgramFile());
    // The second save meets an existing file, so this goes through replacement where the first one
    // went through creation.
    const SaveOutcome second = SaveGame(Game(2), random, paths);
    EXPECT_EQ(second.SavedTo, ProgramFile());
    EXPECT_EQ(second.Reason, "");
    // A single entry shows that neither a temporary file nor a lock file stays behind after two
    // saves.
    EXPECT_EQ(Entries(Program()), std::vector<std::string>{"Tessaly.dat"});
    EXPECT_FALSE(fs::exists(State())) << "the per-user folder is only made when it is needed";
    // Read once straight from the disk and once through RestoreGame, so a fault in choosing the
    // file can be told from one in writing it.
    EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(2));
    EXPECT_EQ(Restore(paths), Game(2));
}

TEST_F(SaveFileTest, AnUnwritableProgramFolderSavesToTheUserStateFolder) {
    SaveEnvironment env = Env();
    // Neither "state", "deep" nor "tessaly" exists yet, so the save has to create the whole chain
    // before it can write.
    env.XdgStateHome = (State() / "deep").string();  // not there yet: made private to the user
    SavePaths paths = ChooseSavePaths(Unwritable(), env);
    Random random(3);
    ASSERT_TRUE(SaveGame(Game(7), random, paths).Saved());
    const fs::path made = State() / "deep" / "tessaly";
    EXPECT_TRUE(fs::is_regular_file(made / "Tessaly.dat"));
    // owner_all is 0700 and the comparison is exact: any group or other bit on the new folder
    // fails the test.
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    EXPECT_EQ(Restore(paths), Game(7));
}

TEST_F(SaveFileTest, RestoreGameTakesTheNewestFileThatHoldsAGame) {
    // Taken once for the whole table. The row with equal ages needs both files to carry the very
    // same time, which two readings of the clock would not give.
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        bool programWritable;
        std::optional<std::string> programFile;  // nullopt: a folder named Tessaly.dat
        std::string userFile;
        // A larger age means an older file: against the program file's 10, an age of 20 makes the
        // per-user file lose, 5 makes it win, and 10 is a tie that the reading order decides.
        int userAgeSeconds;  // the program file's is 10 s
        std::optional<SavedGame> expected;
    } cases[] = {
        {"the program folder's game when newer", true, FileOf(Game(1)), FileOf(Game(2)), 20,
         Game(1)},
        {"the per-user game when newer: it took a save the program folder refused", true,
         FileOf(Game(1)), FileOf(Game(2)), 5, Game(2)},
        {"the first when both are as new", true, FileOf(Game(1)), FileOf(Game(2)), 10, Game(1)},
        {"the first when both are as new, per-user first", false, FileOf(Game(1)), FileOf(Game(2)),
         10, Game(2)},
        {"an empty file in the program folder", true, "", FileOf(Game(2)), 20, Game(2)},
        {"no file in the program folder", true, "missing", FileOf(Game(2)), 20, Game(2)},
        {"a folder in its place", true, std::nullopt, FileOf(Game(2)), 20, Game(2)},
        {"no game anywhere", true, "garbage", "", 20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program());
        fs::remove_all(State());
        fs::create_directory(Program());
        if (!c.programFile) {
            // The text "missing" is a marker and is never written: it leaves the program folder
            // empty. An empty string, by contrast, does create an empty file.
            fs::create_directory(ProgramFile());
        } else if (*c.programFile != "missing") {
            Write(ProgramFile(), *c.programFile);
            fs::last_write_time(ProgramFile(), now - std::chrono::seconds(10));
        }
        Write(UserFile(), c.userFile);
        fs::last_write_time(UserFile(), now - std::chrono::seconds(c.userAgeSeconds));
        SavePaths paths = ChooseSavePaths(Program(), Env());
        // The paths are built by hand in the order an unwritable program folder would give, with
        // both files still in place. In the tie row the per-user file is then read first, so
        // Game(2) is expected where the row before it expects Game(1).
        if (!c.programWritable) paths = {{UserFile(), ProgramFile()}, UserFile(), ProgramFile()};
        EXPECT_EQ(Restore(paths), c.expected);
    }
}

TEST_F(SaveFileTest, AFailedWriteLeavesThePreviousGameIntact) {
    const std::string previous = FileOf(Game(1));
    Write(ProgramFile(), previous);
    const SavePaths paths = ChooseSavePaths(Program(), Env());

    // The file size limit binds root too: the write stops part way with EFBIG.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, write fails with EFBIG instead and SaveGame can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Nothing between here and the restored limit may leave the test early, so the outcome is only
    // stored, and checked once the limit and the signal handler are back.
    Random random(3);
    const SaveOutcome outcome = SaveGame(Game(2), random, paths);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(outcome.Saved());
    // Reason has one line for each folder tried, in the order tried, with a line break between
    // them and none at the end. Both folders fail here because the limit holds for the process,
    // not for a file system.
    EXPECT_EQ(outcome.Reason, ProgramFile().string() + ": File too large\n" + UserFile().string() +
                                  ": File too large");
    EXPECT_EQ(Read(ProgramFile()), previous);
    EXPECT_EQ(Entries(Program()), std::vector<std::string>{"Tessaly.dat"});
    // Entries throws on a missing folder, so this says two things: the failed fallback had already
    // made the per-user folder, and it left no partial file in it.
    EXPECT_EQ(Entries(UserFile().parent_path()), std::vector<std::string>{});
    // The lower-level write does not create a missing parent folder; it returns the error. Making
    // the per-user folder is a step of its own in a save.
    EXPECT_EQ(WriteFileAtomically(root_ / "missing" / "Tessaly.dat", previous),
              std::errc::no_such_file_or_directory);
}

TEST_F(SaveFileTest, SaveGameRefusesAGameItCouldNotRestoreAndKeepsThePreviousOne) {
    const std::string previous = FileOf(Game(1));
    Write(ProgramFile(), previous);
    SavedGame broken = Game(2);
    // The grids stay as dealt and only the width setting changes, so the game contradicts itself
    // and could not be read back.
    broken.Lists.Width = 7;
    test::ScriptedRandom random({}, Random(1));
    EXPECT_FALSE(SaveGame(broken, random, ChooseSavePaths(Program(), Env())).Saved());
    // Formatting draws from this generator, so a count of zero shows that the game was refused
    // before any text was made, and thus before a file was touched.
    EXPECT_EQ(random.Drawn(), 0u);
    EXPECT_EQ(Read(ProgramFile()), previous);
    // Without a file to write to and without a fallback, SaveGame has nowhere to try, even though
    // the program file is there to be read. The reason then names the two variables that would
    // have given it a place.
    const SaveOutcome nowhere = SaveGame(Game(2), random, SavePaths{{ProgramFile()}, std::nullopt});
    EXPECT_FALSE(nowhere.Saved());
    EXPECT_THAT(nowhere.Reason, ::testing::HasSubstr("neither XDG_STATE_HOME nor HOME"));
}

TEST_F(SaveFileTest, AnOversizedFileIsNoSavedGame) {
    // The padding alone is kMaxSavedGameBytes long, so the file is over the limit whatever the
    // game's own length. Trailing line breaks still parse, as the next line confirms, so only the
    // size can make RestoreGame turn it down.
    const std::string padded = FileOf(Game(1)) + std::string(kMaxSavedGameBytes, '\n');
    ASSERT_TRUE(ParseSavedGame(padded).has_value());
    Write(ProgramFile(), padded);
    EXPECT_EQ(ReadFile(ProgramFile(), 2 * kMaxSavedGameBytes), padded);
    SavePaths paths = ChooseSavePaths(Program(), Env());
    EXPECT_FALSE(Restore(paths).has_value());
    EXPECT_EQ(Read(ProgramFile().concat(".unreadable")), padded);
    // Beyond its limit ReadFile returns no value rather than the first part of the file; with
    // twice the limit, above, the same bytes came back whole.
    EXPECT_FALSE(ReadFile(ProgramFile().concat(".unreadable"), kMaxSavedGameBytes).has_value());
}

// A saved game padded with blank lines to the limit's edge: a byte under it and at it is read
// and restored, a byte over it is no saved game and is kept aside.
TEST_F(SaveFileTest, TheSizeLimitHoldsToTheByte) {
    const std::string game = FileOf(Game(1));
    const struct {
        std::uintmax_t size;
        bool restored;
    } cases[] = {{kMaxSavedGameBytes - 1, true},
                 {kMaxSavedGameBytes, true},
                 {kMaxSavedGameBytes + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fs::remove_all(Program());
        fs::create_directories(Program());
        const std::string padded = game + std::string(c.size - game.size(), '\n');
        Write(ProgramFile(), padded);
        EXPECT_EQ(ReadFile(ProgramFile(), kMaxSavedGameBytes).has_value(), c.restored);
        SavePaths paths = ChooseSavePaths(Program(), Env());
        EXPECT_EQ(Restore(paths), c.restored ? std::optional(Game(1)) : std::nullopt);
        EXPECT_EQ(fs::exists(ProgramFile().concat(".unreadable")), !c.restored) << log_.str();
    }
}

// Lines of a file text, each without its CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A closing line break adds no empty line: "a\nb\n" gives two lines and "" gives none. The
    // second matters where a save without any failure is expected to have an empty list of
    // reasons.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(SaveFileTest, AnUnreadableFileIsKeptAsideBeforeAFreshGameIsSavedOverIt) {
    const std::string good = FileOf(Game(1));
    const size_t line20 = [&] {
        size_t at = 0;
        for (int i = 0; i < 19; ++i)
            at = good.find('\n', at) + 1;
        return at;
    }();
    std::string tab = good;
    // Searches for the first line break and then for the next comma, so the tab lands after the
    // first comma of the second line. The offset is measured in `good`, which `tab` still equals
    // at that point.
    tab.insert(good.find(',', good.find('\n')) + 1, "\t");
    // The dealt game with one thing that play could never make, in a file of good form.
    const auto spoiled = [](auto&& spoil) {
        // The change is made to the game and then formatted, not patched into the text. The file
        // is therefore well formed, and only a check of the game's content can reject it.
        SavedGame g = Game(1);
        spoil(g);
        return FileOf(g);
    };
    const auto first = [](const SavedGame& g, CellKind kind) {
        // Walks the grid row by row, 14 cells to a row: i = 15 is column 1, row 1. The loop has no
        // other end than a match, so callers may ask only for a kind that the dealt board
        // contains.
        for (int i = 0;; ++i) {
            if (g.Kind(i % 14, i / 14) == static_cast<int16_t>(kind))
                return std::pair{i % 14, i / 14};
        }
    };
    const auto setKind = [&](CellKind of, CellKind to) {
        return spoiled([&](SavedGame& g) {
            const auto [x, y] = first(g, of);
            g.Kind(x, y) = static_cast<int16_t>(to);
        });
    };
    // The first eight rows are well-formed files with impossible content; the later ones damage
    // the text itself. The row with a list position replaces everything before the first CR, so
    // the rest of that file is still the good one.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a tile on a tally", setKind(CellKind::Tally, CellKind::Tile)},
        {"a Floor cell in the play area", setKind(CellKind::Hole, CellKind::Floor)},
        {"a Hole outside the frame", setKind(CellKind::Floor, CellKind::Hole)},
        {"a tally where a clue belongs", setKind(CellKind::Clue, CellKind::Tally)},
        {"a corner missing", setKind(CellKind::Corner, CellKind::Floor)},
        {"a number in a hole", spoiled([&](SavedGame& g) {
             const auto [x, y] = first(g, CellKind::Hole);
             g.Num(x, y) = 4;
         })},
        {"a clue off its answer", spoiled([&](SavedGame& g) {
             const auto [x, y] = first(g, CellKind::Clue);
             g.Num(x, y) = static_cast<int16_t>(g.Num(x, y) - 1);
         })},
        {"a width that disagrees with the grids", spoiled([](SavedGame& g) { g.Lists.Width = 5; })},
        {"a tab after a hand edit", tab},
        {"a byte-order mark", "\xEF\xBB\xBF" + good},
        {"a missing line", good.substr(0, line20) + good.substr(good.find('\n', line20) + 1)},
        {"a truncated copy", good.substr(0, good.size() / 2)},
        {"a list position outside its list", "0,0,4,0,7,0," + good.substr(good.find('\r'))},
        {"an empty file", ""},
    };
    const fs::path kept = ProgramFile().concat(".unreadable");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the file kept aside for the previous row. Otherwise the next one would be
        // kept under a numbered name and the expected message would not match.
        fs::remove_all(Program());
        Write(ProgramFile(), c.bytes);
        SavePaths paths = ChooseSavePaths(Program(), Env());
        const SavePaths chosen = paths;
        EXPECT_EQ(Restore(paths), std::nullopt);
        // Once the bad file has been moved away its name is free again, so RestoreGame must leave
        // the paths alone and the next save still goes to the program folder.
        EXPECT_EQ(paths, chosen);
        EXPECT_EQ(log_.str(), "tessaly: " + ProgramFile().string() +
                                  " could not be read; kept as " + kept.string() + "\n");
        Random random(5);
        EXPECT_EQ(SaveGame(Game(2), random, paths).SavedTo, ProgramFile());
        // Checked after the save, so it shows that the new game did not touch the copy kept aside.
        EXPECT_EQ(Read(kept), c.bytes);
        EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(2));
    }
}

TEST_F(SaveFileTest, KeptFilesReplaceNoEarlierOneAndALinkIsKeptAsALink) {
    const fs::path kept = ProgramFile().concat(".unreadable");
    // With the plain name and "-2" both taken, the broken file has to move to "-3", the first free
    // name, and the two earlier ones keep their contents.
    Write(kept, "first");
    Write(fs::path(kept).concat("-2"), "second");
    Write(ProgramFile(), "third");
    // The per-user file is a link to a broken file elsewhere: the link is what moves.
    Write(root_ / "elsewhere" / "real.dat", "fourth");
    fs::create_directories(UserFile().parent_path());
    fs::create_symlink(root_ / "elsewhere" / "real.dat", UserFile());

    SavePaths paths = ChooseSavePaths(Program(), Env());
    EXPECT_EQ(Restore(paths), std::nullopt);
    EXPECT_EQ(Read(kept), "first");
    EXPECT_EQ(Read(fs::path(kept).concat("-2")), "second");
    EXPECT_EQ(Read(fs::path(kept).concat("-3")), "third");
    const fs::path keptLink = UserFile().concat(".unreadable");
    EXPECT_TRUE(fs::is_symlink(keptLink));
    // The link must hold the same target text as before, and the target must still be in place:
    // moving the file behind the link would have changed a folder that is not the game's.
    EXPECT_EQ(fs::read_symlink(keptLink), root_ / "elsewhere" / "real.dat");
    EXPECT_EQ(Read(root_ / "elsewhere" / "real.dat"), "fourth");
    // One line for each file moved: "third" in the program folder and the link in the per-user
    // folder.
    EXPECT_EQ(LinesOf(log_.str()).size(), 2u);

    // Beside a good game, a broken one in the other folder is kept aside all the same: a save
    // that falls back to that folder must not land on it.
    Write(ProgramFile(), FileOf(Game(1)));
    // The link was moved away above, so this creates a plain file. Were the link still here, the
    // text would go through it into real.dat.
    Write(UserFile(), "fifth");
    // The program file already supplies the game, yet the per-user file must be looked at too. Its
    // plain kept name belongs to the link, so "fifth" goes to "-2".
    EXPECT_EQ(Restore(paths), Game(1));
    EXPECT_EQ(Read(fs::path(UserFile()).concat(".unreadable-2")), "fifth");
    EXPECT_FALSE(fs::exists(UserFile()));
}

// The uid and gid of "nobody", whom permission bits bind.
std::pair<uid_t, gid_t> Nobody() {
    const passwd* entry = ::getpwnam("nobody");
    // Systems without such an account get 65534, the number Linux commonly uses for nobody, as
    // both ids.
    return entry ? std::pair{entry->pw_uid, entry->pw_gid} : std::pair{65534u, 65534u};
}

// Hands a path to the child that RunInChild runs as nobody, when this process is root.
void GiveToChild(const fs::path& path) {
    // Without root the child keeps this process's user, who already owns the path, so there is
    // nothing to hand over.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), Nobody().first, Nobody().second), 0);
    }
}

// Runs `body` in a forked child and returns what it returned. As root, the child first becomes
// nobody (permission bits do not bind root), unless it is to stay root to mount a file system.
std::string RunInChild(const std::function<std::string()>& body, bool asNobody = true) {
    // The pipe is the only way back: the child works on a copy of this process's memory, so a
    // failed expectation recorded there would never reach the parent. Bodies therefore return text
    // for the parent to judge.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        try {
            if (asNobody && ::geteuid() == 0) {
                const auto [uid, gid] = Nobody();
                // Groups first, then the group id, and the user id last, because giving up root's
                // user id also gives up the right to change the others. The three-id calls set the
                // saved ids too, so the child cannot switch back to root.
                if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                    ::setresuid(uid, uid, uid) != 0) {
                    throw std::runtime_error("could not become nobody");
                }
            }
            result = body();
        } catch (const std::exception& e) {
            // The exception must end here. If it left this block, the child would carry on as a
            // second copy of the test program. As text it reaches the parent, where it differs
            // from any report a body would give.
            result = std::string("child failed: ") + e.what();
        }
        // The child then leaves through _exit, which runs no destructors or exit handlers: the
        // fixture's folder is not deleted under the parent, and output buffered before the fork is
        // not printed twice.
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // read reports the end only when no write end is open, so the parent had to close its own
    // first. It also reads before it waits, since a child with more to say than the pipe holds
    // would block until someone reads.
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// A private tmpfs of 64 KiB on `folder`, seen only by this (child) process: as root a mount
// namespace of its own; for anyone else, or a root that may not make one (a container without
// the capability), a user namespace too.
void MountSmallFileSystem(const fs::path& folder) {
    // Root first tries for a mount namespace alone. The second test runs only for root, and if
    // that call fails the branch takes the same way as for an ordinary user.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        // The ids are read before unshare: inside a new user namespace with no map yet, getuid and
        // getgid return an overflow id instead of the real one.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            throw std::runtime_error("unshare: no user namespace for a private tmpfs");
        }
        // For an unprivileged process the kernel accepts a gid_map only after setgroups has been
        // denied, so this has to come first. Each map line reads "inside outside count": for user
        // 1000, "1000 1000 1" keeps the id the same within the namespace, so files still show
        // their owner.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
    }
    // Marking the whole tree private has to come before the mount; with shared propagation the
    // tmpfs could otherwise appear outside this process too.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
        throw std::runtime_error(std::string("mount tmpfs: ") + std::strerror(errno));
    }
}

// Fills the file system that holds `folder` to the last byte.
void Fill(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(512, 'x');
    // A short write still returns a positive count, so the loop goes on until write fails
    // outright. The filler stays in place to keep the disk full, and as its name does not end in
    // .tmp the later search for leftovers passes over it.
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

TEST_F(SaveFileTest, ASaveThatFailsTriesTheOtherFolderAndElseSaysWhy) {
    // A row sets up the folders, lets ChooseSavePaths decide, changes the conditions, and only
    // then saves. The two steps are kept apart because a folder that was fine at the start may
    // refuse the save at the end, and the other way round.
    enum class StateFolder { Writable, InsideAFile, Unset };
    enum class During { Nothing, ProgramReadOnly, ProgramWritable, FileSizeLimit };
    enum class Lands { Program, User, Nowhere };
    const struct {
        const char* name;
        bool programReadOnlyAtStart;
        bool fullDisk;  // the program folder on a full file system
        StateFolder state;
        During during;  // what happens between start and close
        Lands lands;
        // What became of the program folder's older game: replaced by the new one, removed
        // after the new one went to the other folder, or left where the folder refuses changes.
        const char* oldFile;
        // Failures are listed even when the save then lands in the other folder, so a row with one
        // reason and a landing place is a save that needed its second try.
        std::vector<std::string> reasons;  // one line per folder that failed
    } cases[] = {
        {"program folder made read-only while playing",
         false,
         false,
         StateFolder::Writable,
         During::ProgramReadOnly,
         Lands::User,
         "intact",
         {"Permission denied"}},
        {"state folder unwritable, the program folder writable again",
         true,
         false,
         StateFolder::InsideAFile,
         During::ProgramWritable,
         Lands::Program,
         "replaced",
         {"Not a directory"}},
        {"state folder unwritable and program folder read-only",
         true,
         false,
         StateFolder::InsideAFile,
         During::Nothing,
         Lands::Nowhere,
         "intact",
         {"Not a directory", "Permission denied"}},
        {"HOME unset and program folder made read-only",
         false,
         false,
         StateFolder::Unset,
         During::ProgramReadOnly,
         Lands::Nowhere,
         "intact",
         {"Permission denied"}},
        {"a full file system",
         false,
         true,
         StateFolder::Writable,
         During::Nothing,
         Lands::User,
         "removed",
         {"No space left on device"}},
        {"a file-size limit",
         false,
         false,
         StateFolder::Writable,
         During::FileSizeLimit,
         Lands::Nowhere,
         "intact",
         {"File too large", "File too large"}},
    };
    const std::string previous = FileOf(Game(1));
    Write(root_ / "plain-file", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(State());
        fs::remove_all(Program());
        fs::create_directory(Program());
        fs::create_directory(State());
        // mkdtemp makes the folder 0700, which would keep nobody out. This sets 0755: 0777 without
        // the two write bits for group and others.
        fs::permissions(root_,
                        fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
        // Being the owner lets the child write in the folder and also change its mode, which
        // several rows do while it runs.
        GiveToChild(Program());
        GiveToChild(State());
        // "plain-file/state" runs through a regular file, so making the folder fails with "Not a
        // directory", for root as well. HOME is empty in that row, so no other per-user place can
        // step in.
        const SaveEnvironment env =
            c.state == StateFolder::Writable ? Env()
            : c.state == StateFolder::InsideAFile
                ? SaveEnvironment{(root_ / "plain-file" / "state").string(), ""}
                : SaveEnvironment{"", ""};
        const std::string report = RunInChild(
            [&] {
                if (c.fullDisk) MountSmallFileSystem(Program());
                // The older game is written after the mount, which would hide it, and before the
                // disk is filled, which would leave no room for it.
                Write(ProgramFile(), previous);
                if (c.fullDisk) Fill(Program());
                // Must come before ChooseSavePaths, so that the folder is already refused when the
                // paths are chosen; the changes under `during` come after the choice, so the paths
                // no longer fit the facts.
                if (c.programReadOnlyAtStart)
                    fs::permissions(Program(), fs::perms::owner_read | fs::perms::owner_exec);
                const SavePaths paths = ChooseSavePaths(Program(), env);
                if (c.during == During::ProgramReadOnly) {
                    fs::permissions(Program(), fs::perms::owner_read | fs::perms::owner_exec);
                } else if (c.during == During::ProgramWritable) {
                    fs::permissions(Program(), fs::perms::owner_all);
                } else if (c.during == During::FileSizeLimit) {
                    // The child ends after the save, so neither the signal nor the limit is put
                    // back. The limit of 100 bytes holds for regular files and not for pipes, so
                    // the report still gets through.
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit small{100, RLIM_INFINITY};
                    ::setrlimit(RLIMIT_FSIZE, &small);
                }
                Random random(8);
                const SaveOutcome outcome = SaveGame(Game(2), random, paths);
                // First line of the report: where the save went. A path that is neither expected
                // file is printed in full and then matches none of the three names.
                std::string out = outcome.SavedTo == ProgramFile() ? "Program"
                                  : outcome.SavedTo == UserFile()  ? "User"
                                  : outcome.SavedTo                ? outcome.SavedTo->string()
                                                                   : "Nowhere";
                out += "\n";
                // This has to be found out in the child, because on the full disk the program
                // folder's contents exist only in the child's own mount.
                out += !fs::exists(ProgramFile())        ? "removed"
                       : Read(ProgramFile()) == previous ? "intact"
                                                         : "replaced";
                out += "\n";
                // A leftover temporary file adds a line of its own, which the parent counts as one
                // more reason, so the row fails and shows the path.
                for (const fs::path& folder : {Program(), UserFile().parent_path()}) {
                    // The per-user folder need not exist, as when the state folder is unset; the
                    // error code turns that into an empty listing instead of an exception.
                    std::error_code ec;
                    for (auto it = fs::directory_iterator(folder, ec);
                         !ec && it != fs::directory_iterator(); ++it) {
                        if (it->path().extension() == ".tmp")
                            out += "left " + it->path().string() + "\n";
                    }
                }
                return out + outcome.Reason;
            },
            !c.fullDisk);
        const std::vector<std::string> lines = LinesOf(report);
        // A child that failed sends a single "child failed: ..." line, so this check catches it
        // and prints the cause before lines[1] is read.
        ASSERT_GE(lines.size(), 2u) << report;
        // The names stand in the order of the Lands enumerators, since the value is used as the
        // index.
        const char* landed[] = {"Program", "User", "Nowhere"};
        EXPECT_EQ(lines[0], landed[static_cast<int>(c.lands)]) << report;
        EXPECT_EQ(lines[1], c.oldFile);
        const std::vector<std::string> reasons(lines.begin() + 2, lines.end());
        ASSERT_EQ(reasons.size(), c.reasons.size()) << report;
        for (size_t i = 0; i < reasons.size(); ++i) {
            // Each reason starts with the path that was tried, which varies from run to run, so
            // only its end is compared.
            EXPECT_THAT(reasons[i], ::testing::EndsWith(": " + c.reasons[i]));
        }
        if (c.lands == Lands::User) {
            EXPECT_EQ(ParseSavedGame(Read(UserFile())), Game(2));
        } else if (c.lands == Lands::Program) {
            EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(2));
        }
        // Gives the owner write permission again; without it an ordinary user could not empty the
        // folder for the next row or in TearDown. `add` leaves the other bits as they are.
        fs::permissions(Program(), fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(SaveFileTest, AFileThatCanBeNeitherReadNorKeptAsideIsNeverSavedOver) {
    fs::permissions(root_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    Write(ProgramFile(), "broken");
    GiveToChild(Program());
    fs::create_directory(State());
    GiveToChild(State());
    const std::string report = RunInChild([&] {
        SavePaths paths = ChooseSavePaths(Program(), Env());
        // Made read-only after the paths were chosen, so the program file is still the one to
        // write, but it cannot be renamed when RestoreGame finds it broken.
        fs::permissions(Program(), fs::perms::owner_read | fs::perms::owner_exec);
        std::ostringstream log;
        const bool restored = RestoreGame(paths, log).has_value();
        // A save here would now succeed and destroy the broken file. That it goes to the per-user
        // folder must therefore come from what RestoreGame found, not from the folder refusing the
        // write.
        fs::permissions(Program(), fs::perms::owner_all);  // writable again by the close
        Random random(1);
        const SaveOutcome outcome = SaveGame(Game(2), random, paths);
        return std::string(restored ? "restored\n" : "fresh\n") + log.str() +
               (outcome.SavedTo ? outcome.SavedTo->string() : "nowhere");
    });
    EXPECT_EQ(report, "fresh\ntessaly: " + ProgramFile().string() +
                          " could not be read, nor kept aside (Permission denied); no game will be "
                          "saved over it\n" +
                          UserFile().string());
    EXPECT_EQ(Read(ProgramFile()), "broken");
    EXPECT_EQ(ParseSavedGame(Read(UserFile())), Game(2));
}

TEST_F(SaveFileTest, ALinkIsWrittenThroughToItsTargetAndTheFileKeepsItsMode) {
    const fs::path elsewhere = root_ / "elsewhere";
    const fs::path real = elsewhere / "real.dat";
    const struct {
        const char* name;
        // For the chain, Tessaly.dat points to middle.dat in the other folder, and that one to
        // "real.dat", a relative name that counts from the folder middle.dat is in.
        std::vector<fs::path> links;    // Tessaly.dat, then each link's target in turn
        std::optional<fs::perms> mode;  // of an existing file; nullopt: none yet
        fs::perms expected;
    } cases[] = {
        {"a relative link to a 0600 file",
         {"../elsewhere/real.dat"},
         fs::perms(0600),
         fs::perms(0600)},
        {"a chain of two links",
         {elsewhere / "middle.dat", "real.dat"},
         fs::perms(0640),
         fs::perms(0640)},
        {"a link to a file not there yet", {real}, std::nullopt, fs::perms(0640)},
        {"a plain 0604 file", {}, fs::perms(0604), fs::perms(0604)},
        {"set-user-ID, set-group-ID and sticky bits, which go",
         {},
         fs::perms(07644),
         fs::perms(0644)},
        {"a new plain file", {}, std::nullopt, fs::perms(0640)},
    };
    // Under 027 a new file asked for as 0666 becomes 0640, the mode expected where none existed.
    // It also separates the two rules: 0604 cut by this mask would be 0600, so a file that keeps
    // 0604 got its mode from the old file.
    const mode_t umask = ::umask(027);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program());
        fs::remove_all(elsewhere);
        fs::create_directories(Program());
        fs::create_directories(elsewhere);
        fs::path link = ProgramFile();
        for (const fs::path& target : c.links) {
            fs::create_symlink(target, link);
            // Finds where the next link has to be made. A relative target is taken from the folder
            // of the link that holds it, as the system does: "../elsewhere/real.dat" in "program"
            // leads to "elsewhere".
            link = target.is_absolute() ? target : link.parent_path() / target;
        }
        const fs::path file = c.links.empty() ? ProgramFile() : real;
        if (c.mode) {
            Write(file, FileOf(Game(1)));
            // Set explicitly because the umask has already cut the mode the file was created with;
            // permissions() is not subject to it.
            fs::permissions(file, *c.mode);
        }
        SavePaths paths = ChooseSavePaths(Program(), Env());
        Random random(2);
        // SavedTo names the link the player knows, not the file behind it, although the bytes end
        // up in the target.
        ASSERT_EQ(SaveGame(Game(2), random, paths).SavedTo, ProgramFile());
        if (!c.links.empty()) {
            EXPECT_TRUE(fs::is_symlink(ProgramFile()));
            EXPECT_EQ(fs::read_symlink(ProgramFile()), c.links.front());
        }
        EXPECT_EQ(fs::status(file).permissions(), c.expected);
        EXPECT_EQ(ParseSavedGame(Read(file)), Game(2));
        EXPECT_EQ(Restore(paths), Game(2));
        // Both folders are searched, since the temporary file could have been made beside the link
        // or beside its target.
        for (const fs::path& folder : {Program(), elsewhere}) {
            for (const auto& name : Entries(folder))
                EXPECT_FALSE(name.ends_with(".tmp")) << name;
        }
    }
    ::umask(umask);
}

// Holds the lock of a save file as another running copy of the game would.
class OtherCopy {
  public:
    explicit OtherCopy(const fs::path& file) {
        fs::create_directories(file.parent_path());
        fd_ = ::open(fs::path(file).concat(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // flock belongs to one opening of the file, not to the process. SaveGame opens the lock
        // file separately, so it finds it taken although both run in the same process.
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor releases the lock; the lock file itself stays.
    ~OtherCopy() { ::close(fd_); }

  private:
    int fd_ = -1;
};

TEST_F(SaveFileTest, ASaveRemovesTheOtherFoldersOlderGameSoThatAFutureDateCannotPinIt) {
    // A per-user file dated a day ahead would beat any save stamped with the present time, and the
    // older game would keep coming back until that date had passed.
    const auto tomorrow = fs::file_time_type::clock::now() + std::chrono::hours(24);
    const struct {
        const char* name;
        bool otherCopyPlaysIt;
    } cases[] = {
        {"removed", false},
        {"kept while another copy plays it, and the new save dated past it", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program());
        fs::remove_all(State());
        Write(ProgramFile(), FileOf(Game(1)));
        Write(UserFile(), FileOf(Game(2)));
        fs::last_write_time(UserFile(), tomorrow);
        SavePaths paths = ChooseSavePaths(Program(), Env());
        ASSERT_EQ(Restore(paths), Game(2)) << "dated later, it is taken as the newer game";
        std::optional<OtherCopy> other;
        // With the lock held, the save may not remove the per-user file. The only way left for
        // Game(3) to win is a date later than tomorrow's, which the restores below check.
        if (c.otherCopyPlaysIt) other.emplace(UserFile());
        Random random(6);
        ASSERT_EQ(SaveGame(Game(3), random, paths).SavedTo, ProgramFile());
        EXPECT_EQ(fs::exists(UserFile()), c.otherCopyPlaysIt);
        // The other copy ends before the game is restored, so the result depends on the files
        // alone and not on a lock.
        other.reset();
        SavePaths again = ChooseSavePaths(Program(), Env());
        EXPECT_EQ(Restore(again), Game(3)) << "the game saved last comes back";
        // The first restore must not change files or dates in a way that brings the other game
        // forward.
        EXPECT_EQ(Restore(again), Game(3)) << "and again";
    }
}

// A plain file or a link the player may follow is saved over; nothing else is, and the save then
// goes to the other folder, unless another copy of the game plays the file there.
TEST_F(SaveFileTest, ASaveReplacesOnlyAPlainFileThroughLinksThePlayerMayFollow) {
    const bool root = ::geteuid() == 0;
    const fs::path own = root_ / "players-own";
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(ProgramFile().c_str(), 0600), 0); };
    const auto socket = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ProgramFile().string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    // A link in a folder others may write in (1777 unless told), made by `owner`, to the
    // player's file.
    const auto sharedLink = [&](std::optional<uid_t> owner, std::optional<uid_t> folderOwner,
                                fs::perms mode = fs::perms(01777)) {
        fs::permissions(Program(), mode);
        if (folderOwner) {
            ASSERT_EQ(::chown(Program().c_str(), *folderOwner, -1), 0);
        }
        fs::create_symlink(own, ProgramFile());
        if (owner) {
            ASSERT_EQ(::lchown(ProgramFile().c_str(), *owner, -1), 0);
        }
    };
    const uid_t nobody = Nobody().first;
    const char* const special = "not a plain file: a FIFO, a device or a socket";
    const char* const busy = "another copy of the game is playing it";
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void()> make;
        bool otherCopyPlaysTheUserFile;
        const char* savedTo;  // "program" (through the link, onto the player's file), "user"
        std::vector<std::string> reasons;
    } cases[] = {
        {"a FIFO", false, fifo, false, "user", {special}},
        {"a socket", false, socket, false, "user", {special}},
        {"a link to a device",
         false,
         [&] { fs::create_symlink("/dev/null", ProgramFile()); },
         false,
         "user",
         {special}},
        {"the player's own link in a shared folder",
         false,
         [&] { sharedLink(std::nullopt, std::nullopt); },
         false,
         "program",
         {}},
        {"another user's link in a shared folder",
         true,
         [&] { sharedLink(nobody, std::nullopt); },
         false,
         "user",
         {"a link another user made in a folder others may write; not followed"}},
        {"another user's link in a folder its group may write (0770)",
         true,
         [&] { sharedLink(nobody, std::nullopt, fs::perms(0770)); },
         false,
         "user",
         {"a link another user made in a folder others may write; not followed"}},
        {"a link of the shared folder's owner",
         true,
         [&] { sharedLink(nobody, nobody); },
         false,
         "program",
         {}},
        {"a FIFO, and another copy plays the other folder's file",
         false,
         fifo,
         true,
         "nowhere",
         {special, busy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            ADD_FAILURE() << "only root can make a file of another user's; run as root";
            continue;
        }
        fs::remove_all(Program());
        fs::remove_all(State());
        fs::create_directories(Program());
        Write(own, "the player's");
        c.make();
        const SavePaths paths = ChooseSavePaths(Program(), Env());
        ASSERT_EQ(paths.WriteTo, ProgramFile());
        std::optional<OtherCopy> other;
        if (c.otherCopyPlaysTheUserFile) other.emplace(UserFile());
        Random random(9);
        const SaveOutcome outcome = SaveGame(Game(4), random, paths);
        const std::string where = outcome.SavedTo == ProgramFile() ? "program"
                                  : outcome.SavedTo == UserFile()  ? "user"
                                                                   : "nowhere";
        EXPECT_EQ(where, c.savedTo) << outcome.Reason;
        std::vector<std::string> expected;
        const fs::path tried[] = {ProgramFile(), UserFile()};
        for (size_t i = 0; i < c.reasons.size(); ++i)
            expected.push_back(tried[i].string() + ": " + c.reasons[i]);
        EXPECT_EQ(LinesOf(outcome.Reason), expected);
        if (where == "program") {
            EXPECT_EQ(ParseSavedGame(Read(own)), Game(4));
        } else {
            EXPECT_EQ(Read(own), "the player's");
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(ProgramFile())));
        }
        fs::permissions(Program(), fs::perms(0755));
    }
}

// The other folder's save is written only when its lock says no copy plays it, and a lock that
// cannot be opened or taken says so, with the system's reason; the file this copy plays is
// written no more once another copy has taken its lock, and is not removed either.
TEST_F(SaveFileTest, TheOtherFoldersLockDecidesAndAFailureToOpenItSaysWhy) {
    const fs::path userLock = fs::path(UserFile()).concat(".lock");
    const struct {
        const char* name;
        std::function<void()> make;  // with the program folder's file a FIFO, unless lost
        bool lockLost;               // another copy took the lock of the file this one plays
        const char* savedTo;
        std::vector<std::string> reasons;
    } cases[] = {
        {"no lock: no copy plays it",
         [] {},
         false,
         "user",
         {"not a plain file: a FIFO, a device or a socket"}},
        {"another copy holds it",
         [] {},
         false,
         "nowhere",
         {"not a plain file: a FIFO, a device or a socket",
          "another copy of the game is playing it"}},
        {"its lock a link to itself",
         [&] { fs::create_symlink(userLock.filename(), userLock); },
         false,
         "nowhere",
         {"not a plain file: a FIFO, a device or a socket",
          "its lock could not be opened or taken (Too many levels of symbolic links)"}},
        {"its lock the player may not open",
         [&] {
             Write(userLock, "");
             fs::permissions(userLock, fs::perms::none);
         },
         false,
         "nowhere",
         {"not a plain file: a FIFO, a device or a socket",
          "its lock could not be opened or taken (Permission denied)"}},
        {"the lock of the file this copy plays taken by another copy",
         [] {},
         true,
         "user",
         {"another copy of the game is playing it"}},
    };
    fs::permissions(root_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program());
        fs::remove_all(State());
        fs::create_directories(Program());
        fs::create_directories(UserFile().parent_path());
        if (c.lockLost) {
            Write(ProgramFile(), FileOf(Game(1)));
        } else {
            ASSERT_EQ(::mkfifo(ProgramFile().c_str(), 0600), 0);
        }
        c.make();
        GiveToChild(Program());
        GiveToChild(UserFile().parent_path());
        std::optional<OtherCopy> other;
        if (std::string(c.name) == "another copy holds it") {
            other.emplace(UserFile());
            fs::permissions(userLock, fs::perms(0644));  // the player may open it to ask
        }
        const std::string report = RunInChild([&] {
            SavePaths paths = ChooseSavePaths(Program(), Env());
            paths.HoldsLock = !c.lockLost;
            Random random(5);
            const SaveOutcome outcome = SaveGame(Game(2), random, paths);
            const std::string where = outcome.SavedTo == ProgramFile() ? "program"
                                      : outcome.SavedTo == UserFile()  ? "user"
                                                                       : "nowhere";
            return where + "\n" + outcome.Reason;
        });
        std::vector<std::string> lines = LinesOf(report);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.savedTo) << report;
        std::vector<std::string> expected;
        const fs::path tried[] = {ProgramFile(), UserFile()};
        for (size_t i = 0; i < c.reasons.size(); ++i)
            expected.push_back(tried[i].string() + ": " + c.reasons[i]);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
        if (c.lockLost) {
            EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(1)) << "the other copy's game";
        }
    }
}

// A save the player cannot open, such as root's 0600 file, is nobody's to set aside: it stays as
// it is, stderr says why, and the game goes to the other folder.
TEST_F(SaveFileTest, AFileThePlayerCannotOpenIsLeftAloneAndTheOtherFolderIsUsed) {
    fs::permissions(root_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    Write(ProgramFile(), FileOf(Game(1)));
    // As root the file stays root's and the child is nobody; otherwise it is the player's, mode 0.
    fs::permissions(ProgramFile(), ::geteuid() == 0 ? fs::perms(0600) : fs::perms::none);
    // Only the folder changes hands, not the file. Its owner could rename the file, so its staying
    // in place is RestoreGame's decision and not a lack of permission.
    GiveToChild(Program());
    fs::create_directory(State());
    GiveToChild(State());
    const std::string report = RunInChild([&] {
        SavePaths paths = ChooseSavePaths(Program(), Env());
        std::ostringstream log;
        const bool restored = RestoreGame(paths, log).has_value();
        Random random(1);
        const SaveOutcome outcome = SaveGame(Game(2), random, paths);
        return std::string(restored ? "restored\n" : "fresh\n") + log.str() +
               (outcome.SavedTo ? outcome.SavedTo->string() : "nowhere");
    });
    EXPECT_EQ(report, "fresh\ntessaly: " + ProgramFile().string() +
                          " could not be opened (Permission denied); it is left as it is, and no "
                          "game will be saved over it\n" +
                          UserFile().string());
    // The test itself may be the ordinary user who was shut out by mode 0, so it needs read
    // permission again before it can check the contents.
    fs::permissions(ProgramFile(), fs::perms(0600));
    EXPECT_EQ(ParseSavedGame(Read(ProgramFile())), Game(1));
    // The name alone in the folder shows that no copy was kept aside and no temporary file was
    // left.
    EXPECT_EQ(Entries(Program()), std::vector<std::string>{"Tessaly.dat"});
    EXPECT_EQ(ParseSavedGame(Read(UserFile())), Game(2));
}

TEST_F(SaveFileTest, OnlyTemporaryFilesOfExactlyTheGamesOwnFormThatDeadProcessesLeftGo) {
    const pid_t dead = ::fork();
    // The child has to be waited for, not just ended: until then it remains as a zombie and its id
    // still counts as a process in use.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string own = std::to_string(::getpid());
    const std::string gone = std::to_string(dead);
    const std::vector<std::string> leftovers = {
        "Tessaly.dat." + gone + ".0badf00d.tmp",
        // An earlier process with this one's id: saves of one process run one at a time.
        "Tessaly.dat." + own + ".0badf00d.tmp",
    };
    // Each name misses the form, a process id, eight lower-case hex digits and .tmp, by a little:
    // "badf00d" has seven digits, "0badf00d0" nine, "0BADF00D" is in capitals, and one id has a
    // leading zero. Tessaly.dat is listed because the save replaces it and the name remains.
    std::vector<std::string> kept = {
        "Tessaly.dat",
        "Tessaly.dat.lock",
        "notes.tmp",
        "Tessaly.dat.1.0badf00d.tmp",  // its process is alive
        "Tessaly.dat.x.tmp",
        "Tessaly.dat.2024-05-01.tmp",  // the player's, dated
        "Tessaly.dat.2024.05.tmp",
        "Tessaly.dat." + gone + "-3.tmp",
        "Tessaly.dat." + gone + ".0BADF00D.tmp",
        "Tessaly.dat." + gone + ".badf00d.tmp",
        "Tessaly.dat." + gone + ".0badf00d0.tmp",
        "Tessaly.dat.0" + gone + ".0badf00d.tmp",
        "Tessaly.dat." + gone + ".0badf00d.tmp.bak",
        "Tessaly.dat.." + gone + ".0badf00d.tmp",
    };
    for (const auto& name : kept)
        Write(Program() / name, "");
    for (const auto& name : leftovers)
        Write(Program() / name, "");
    // Of the right form, but no plain file of the player's: a link (whose target stays), a
    // folder, and, as root, a file of another user's.
    Write(root_ / "elsewhere", "keep");
    const std::string link = "Tessaly.dat." + gone + ".00000001.tmp";
    const std::string folder = "Tessaly.dat." + gone + ".00000002.tmp";
    fs::create_symlink(root_ / "elsewhere", Program() / link);
    fs::create_directory(Program() / folder);
    kept.insert(kept.end(), {link, folder});
    if (::geteuid() == 0) {
        const std::string theirs = "Tessaly.dat." + gone + ".00000003.tmp";
        Write(Program() / theirs, "");
        // Gives the file itself to nobody while the folder stays root's, so its owner is the one
        // thing that sets it apart from a leftover to be removed.
        GiveToChild(Program() / theirs);
        kept.push_back(theirs);
    }

    const SavePaths paths = ChooseSavePaths(Program(), Env());
    ASSERT_EQ(paths.WriteTo, ProgramFile());
    Random random(4);
    ASSERT_TRUE(SaveGame(Game(2), random, paths).Saved());
    std::vector<std::string> left = Entries(Program());
    // Directory order is unspecified, so both lists are sorted. The comparison then works both
    // ways: no leftover remains, no kept file is lost, and the save adds no temporary file of its
    // own.
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    // The link's target has to keep its text as well, since handling the link must not reach
    // through it.
    EXPECT_EQ(Read(root_ / "elsewhere"), "keep");
}

}  // namespace
}  // namespace tessaly
