# Where the game's catalogue (domain "tessaly") lives, read by platform/ to find it at run time
# and by po/ to build and install it. The languages are po/LINGUAS's, one code a line.
include(GNUInstallDirs)

set(TESSALY_LINGUAS_FILE ${PROJECT_SOURCE_DIR}/po/LINGUAS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSALY_LINGUAS_FILE})
file(STRINGS ${TESSALY_LINGUAS_FILE} linguas_lines)
set(TESSALY_LANGUAGES "")
foreach(line IN LISTS linguas_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" codes "${line}")
    list(APPEND TESSALY_LANGUAGES ${codes})
endforeach()

# Beside the program in the build tree (and in any copy of it that takes this folder along)...
set(TESSALY_LOCALE_BESIDE_PROGRAM locale)
set(TESSALY_BUILD_LOCALE_DIR ${PROJECT_BINARY_DIR}/${TESSALY_LOCALE_BESIDE_PROGRAM})
# ...and installed: the program finds it from its own folder, so a prefix moved as a whole still
# speaks, and at the prefix it was built for, so a copy of the installed program does too. The
# program's folder is one below the prefix (bin/ or games/), so either gives ../share/locale.
file(RELATIVE_PATH TESSALY_LOCALE_FROM_PROGRAM
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
