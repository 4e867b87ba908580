#pragma once

#include <filesystem>

namespace tessaly {

// The folder that holds this process's executable, as the system names it (/proc/self/exe): the
// path's own bytes, whatever they are, never through a text conversion that could lose them.
// Empty when the system does not say.
std::filesystem::path ProgramFolderOfProcess();

}  // namespace tessaly
