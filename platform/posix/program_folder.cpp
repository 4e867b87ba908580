#include "platform/posix/program_folder.h"

#include <unistd.h>

#include <string>

namespace tessaly {

std::filesystem::path ProgramFolderOfProcess() {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2);  // cut short: a longer path
    }
    const std::filesystem::path program(target);
    if (!program.is_absolute()) return {};
    return program.parent_path();
}

}  // namespace tessaly
