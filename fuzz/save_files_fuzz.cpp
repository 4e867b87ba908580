// Lays out two save folders in a scratch folder as the input says, then restores, saves and
// restores again as the game does at start and at close. Each folder gets a few entries named
// as the game's own files or like them (temporary files of live and dead processes, look-alikes,
// kept-aside files, the lock, a player's own file), each a plain file with a saved game or
// something else, a link (to another entry, to a file outside both folders, to a device, or to
// nothing), a FIFO, a socket or a folder, with any permission and set-ID bits and any date.
// Whatever the layout: nothing blocks; no entry that is not the game's own changes in kind,
// contents, mode or link target, and neither does the file outside unless a link of the
// player's leads a save there; a FIFO, a socket or a folder in the save's place stays; a save
// that went somewhere reads back as the game saved, is a plain file without set-ID or sticky
// bits, leaves no temporary file, and is the game the next restore finds.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/puzzle.h"
#include "save/save_file.h"
#include "save/saved_game.h"

namespace {

namespace fs = std::filesystem;
using tessaly::fuzz::Check;
using tessaly::fuzz::StepRandom;

// The input's bytes, read one at a time; 0 once they run out.
class Bytes {
  public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    uint8_t Next() {
        if (bytes_.empty()) return 0;
        const auto byte = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return byte;
    }

  private:
    std::string_view bytes_;
};

// A scratch folder of this process's, on a memory file system where there is one: the saves
// sync, and a disk would make each run slow.
const fs::path& Scratch() {
    static const fs::path root = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tessaly-save-files-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(made, ec);
        });
        return fs::path(pattern);
    }();
    return root;
}

// Makes everything in `folder` removable again, then removes it.
void Clear(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec) && it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(folder, ec);
}

// What an entry is, to tell whether it changed.
struct Seen {
    mode_t mode = 0;  // kind and permissions, from lstat
    std::string contents;
    std::string target;
    timespec mtime{};
    bool operator==(const Seen& o) const {
        return mode == o.mode && contents == o.contents && target == o.target &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

std::optional<Seen> Look(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    Seen seen;
    seen.mode = st.st_mode;
    seen.mtime = st.st_mtim;
    std::error_code ec;
    if (S_ISLNK(st.st_mode)) seen.target = fs::read_symlink(path, ec).string();
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            seen.contents.append(buffer, static_cast<size_t>(n));
        if (fd >= 0) ::close(fd);
    }
    return seen;
}

std::map<fs::path, Seen> LookAll(const std::vector<fs::path>& folders) {
    std::map<fs::path, Seen> all;
    std::error_code ec;
    for (const fs::path& folder : folders) {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (auto seen = Look(it->path())) all[it->path()] = *seen;
        }
    }
    return all;
}

// What the game may change of its own accord: the save, and what an unreadable one is kept as.
bool IsGamesOwn(const std::string& name) {
    return name == "Tessaly.dat" || name.starts_with("Tessaly.dat.unreadable");
}

const std::string kNames[] = {
    "Tessaly.dat",
    "Tessaly.dat.lock",
    "Tessaly.dat.unreadable",
    "Tessaly.dat.1.0badf00d.tmp",          // pid 1 lives
    "Tessaly.dat.999999999.0badf00d.tmp",  // no such process: a leftover
    "Tessaly.dat.2024-05-01.tmp",
    "Tessaly.dat.999999999-3.tmp",
    "Tessaly.dat.999999999.0BADF00D.tmp",
    "notes.txt",
};
constexpr size_t kLeftover = 4;  // the one name a save may remove

std::string AGame(uint8_t which, StepRandom& random) {
    tessaly::BoardState board;
    const tessaly::Settings lists{static_cast<int16_t>(which % 5), static_cast<int16_t>(which % 14),
                                  static_cast<int16_t>(which % 7),
                                  static_cast<int16_t>(which / 7 % 7)};
    tessaly::NewGame(board, lists, random);
    return tessaly::FormatSavedGame(tessaly::SavedGameOf(board, which, -which, lists), random);
}

// One entry at `path`, as the next bytes say.
void Make(const fs::path& path, const fs::path& outside, const std::vector<fs::path>& others,
          Bytes& in, StepRandom& random) {
    const uint8_t kind = in.Next();
    const uint8_t arg = in.Next();
    std::error_code ec;
    switch (kind % 9) {
        case 0:
        case 1: {
            std::string text = kind % 9 == 0 ? AGame(arg, random) : std::string(arg % 40, 'x');
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
                ::close(fd);
            }
            break;
        }
        case 2:
            fs::create_symlink(outside, path, ec);
            break;
        case 3:
            fs::create_symlink(others[arg % others.size()], path, ec);
            break;
        case 4:
            fs::create_symlink(arg & 1 ? "/dev/null" : "missing/nowhere", path, ec);
            break;
        case 5:
            ::mkfifo(path.c_str(), 0600);
            break;
        case 6: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.string().size() < sizeof address.sun_path) {
                path.string().copy(address.sun_path, sizeof address.sun_path - 1);
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            }
            ::close(fd);
            break;
        }
        case 7:
            fs::create_directory(path, ec);
            break;
        default:
            break;  // nothing there
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    // Any permissions and set-ID bits (a folder stays searchable, so that the run can clear it),
    // and a date in the past or ahead of the clock.
    const uint8_t mode = in.Next();
    mode_t bits = static_cast<mode_t>(0600 | (mode & 7) << 9 | (mode >> 3 & 7) << 3);
    if ((mode & 0xc0) == 0xc0) bits &= ~0400u;  // now and then one the owner cannot read
    if (S_ISDIR(st.st_mode)) bits |= 0700;
    ::chmod(path.c_str(), bits);
    const int8_t days = static_cast<int8_t>(in.Next());
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + days * 86400L, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(std::string_view(reinterpret_cast<const char*>(data), size));
    StepRandom random(size);
    const fs::path run = Scratch() / "run";
    Clear(run);
    const fs::path program = run / "program";
    const fs::path state = run / "state";
    const fs::path userFolder = state / "tessaly";
    const fs::path outside = run / "players-own.txt";
    fs::create_directories(program);
    fs::create_directories(userFolder);
    {
        const int fd = ::open(outside.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
        [[maybe_unused]] const ssize_t n = ::write(fd, "mine", 4);
        ::close(fd);
    }

    std::vector<fs::path> entries;
    for (const fs::path& folder : {program, userFolder}) {
        for (const std::string& name : kNames)
            entries.push_back(folder / name);
    }
    const uint8_t present = in.Next();
    const uint8_t presentToo = in.Next();
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool wanted = i < 8 ? (present >> i) & 1 : (presentToo >> (i - 8)) & 1;
        // The save's own place in each folder is laid out more often than the others.
        if (wanted || entries[i].filename() == "Tessaly.dat") {
            Make(entries[i], outside, entries, in, random);
        }
    }
    const std::vector<fs::path> folders{program, userFolder};
    const auto before = LookAll(folders);
    const auto outsideBefore = Look(outside);

    const tessaly::SaveEnvironment env{state.string(), ""};
    tessaly::SavePaths paths = tessaly::ChooseSavePaths(program, env);
    std::ostringstream log;
    tessaly::RestoreGame(paths, log);
    tessaly::BoardState board;
    tessaly::NewGame(board, tessaly::kDefaultSettings, random);
    const tessaly::SavedGame game = tessaly::SavedGameOf(board, 15, 30, tessaly::kDefaultSettings);
    const tessaly::SaveOutcome outcome = tessaly::SaveGame(game, random, paths);

    // What a save wrote, wherever a link of the player's led it.
    const auto holdsTheGame = [&](const Seen& seen) {
        return outcome.Saved() && S_ISREG(seen.mode) && (seen.mode & 07000) == 0 &&
               tessaly::ParseSavedGame(seen.contents) == game;
    };
    const auto after = LookAll(folders);
    for (const auto& [path, seen] : before) {
        const std::string name = path.filename().string();
        if (IsGamesOwn(name)) continue;
        const auto now = after.find(path);
        // A temporary file a dead process left may go.
        if (now == after.end() && name == kNames[kLeftover] && S_ISREG(seen.mode)) continue;
        Check(now != after.end());
        Check(now->second == seen || holdsTheGame(now->second));
    }
    // Whatever stands in the save's place that is not a plain file or a link stays as it was.
    for (const fs::path& folder : folders) {
        const auto was = before.find(folder / "Tessaly.dat");
        if (was == before.end() || S_ISREG(was->second.mode) || S_ISLNK(was->second.mode)) continue;
        const auto now = after.find(folder / "Tessaly.dat");
        Check(now != after.end() && now->second == was->second);
    }
    const auto outsideAfter = Look(outside);
    Check(outsideAfter.has_value());
    Check(*outsideAfter == *outsideBefore || holdsTheGame(*outsideAfter));
    for (const auto& [path, seen] : after) {
        const std::string name = path.filename().string();
        Check(!(name.ends_with(".tmp") &&
                name.find("." + std::to_string(::getpid()) + ".") != std::string::npos));
    }
    if (outcome.Saved()) {
        struct stat st {};
        Check(::stat(outcome.SavedTo->c_str(), &st) == 0 && S_ISREG(st.st_mode));
        Check((st.st_mode & 07000) == 0);
        Check(tessaly::ReadFile(*outcome.SavedTo, tessaly::kMaxSavedGameBytes).has_value());
        Check(tessaly::ParseSavedGame(
                  *tessaly::ReadFile(*outcome.SavedTo, tessaly::kMaxSavedGameBytes)) == game);
        tessaly::SavePaths again = tessaly::ChooseSavePaths(program, env);
        std::ostringstream quiet;
        Check(tessaly::RestoreGame(again, quiet) == game);
    }
    return 0;
}
