# Builds the Debian package from the build tree and checks that it installs under /usr, the
# program in /usr/games, declares what the game needs at run time (the Qt 6 libraries and every
# font it selects) and recommends Qt's Wayland platform, and that lintian finds no error and
# no warning in it.
cmake_minimum_required(VERSION 3.25)
set(faults "")
# Kept as text, not a list, so that the semicolons of a desktop entry survive in the report.
macro(fault text)
    string(APPEND faults "\n  ${text}")
endmacro()

set(config ${BUILD_DIR}/CPackConfig.cmake)
if(NOT EXISTS ${config})
    message(FATAL_ERROR "${config} is missing: the build tree has no CPack set-up")
endif()
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${config} -B ${OUT_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()
file(GLOB debs ${OUT_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} .deb files in ${OUT_DIR}, not one")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${debs} Package Version Section Depends Recommends
    RESULT_VARIABLE rc OUTPUT_VARIABLE fields ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f: ${err}")
endif()
if(NOT fields MATCHES "Package: tessaly\n")
    fault("the package is not named tessaly:\n${fields}")
endif()
if(NOT fields MATCHES "Version: ${VERSION}-[0-9]+\n")
    fault("the package's version is not ${VERSION}:\n${fields}")
endif()
if(NOT fields MATCHES "Section: games\n")
    fault("the package is not in section games:\n${fields}")
endif()
if(NOT fields MATCHES "Recommends: qt6-wayland\n")
    fault("the package does not recommend qt6-wayland:\n${fields}")
endif()
if(NOT fields MATCHES "Depends: ([^\n]*)")
    message(FATAL_ERROR "the package declares no Depends:\n${fields}")
endif()
set(depends_line "${CMAKE_MATCH_1}")
# Package names alone, without versions or alternatives.
string(REGEX REPLACE " *\\([^)]*\\)" "" bare "${depends_line}")
string(REGEX REPLACE " *[,|] *" ";" depends "${bare}")

set(wanted libqt6core6 libqt6gui6 libqt6widgets6)
file(STRINGS ${PACKAGES_TXT} lines)
set(in_fonts FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^#")
        string(FIND "${line}" "fonts the board and the banners use" at)
        if(at GREATER_EQUAL 0)
            set(in_fonts TRUE)
        else()
            set(in_fonts FALSE)
        endif()
    elseif(in_fonts AND line MATCHES "^ *([^ ]+)")
        list(APPEND wanted ${CMAKE_MATCH_1})
    endif()
endforeach()
list(APPEND wanted fonts-ipafont-gothic fonts-comic-neue)
list(REMOVE_DUPLICATES wanted)
foreach(package IN LISTS wanted)
    if(NOT package IN_LIST depends)
        fault("Depends lacks ${package}: ${depends_line}")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} -c ${debs}
    RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c: ${err}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
set(paths "")
foreach(entry IN LISTS entries)
    if(entry MATCHES " (\\./[^ ]*)$")
        list(APPEND paths "${CMAKE_MATCH_1}")
    endif()
endforeach()
foreach(path ./usr/games/tessaly
             ./usr/share/applications/io.tessaly.Tessaly.desktop
             ./usr/share/metainfo/io.tessaly.Tessaly.metainfo.xml
             ./usr/share/icons/hicolor/48x48/apps/io.tessaly.Tessaly.png
             ./usr/share/icons/hicolor/32x32@2/apps/io.tessaly.Tessaly.png
             ./usr/share/man/man6/tessaly.6.gz
             ./usr/share/doc/tessaly/copyright
             ./usr/share/doc/tessaly/README.md.gz
             ./usr/share/doc/tessaly/changelog.gz
             ./usr/share/doc/tessaly/changelog.Debian.gz)
    if(NOT path IN_LIST paths)
        fault("the package lacks ${path}")
    endif()
endforeach()
foreach(path IN LISTS paths)
    if(NOT path MATCHES "^\\./(usr/.*)?$")
        fault("the package installs ${path} outside /usr")
    endif()
endforeach()

# The menu entry starts the program where the package puts it.
execute_process(COMMAND ${DPKG_DEB} --fsys-tarfile ${debs} OUTPUT_FILE ${OUT_DIR}/files.tar
    RESULT_VARIABLE rc ERROR_VARIABLE err)
file(ARCHIVE_EXTRACT INPUT ${OUT_DIR}/files.tar DESTINATION ${OUT_DIR}/files
    PATTERNS ./usr/share/applications/io.tessaly.Tessaly.desktop)
file(STRINGS ${OUT_DIR}/files/usr/share/applications/io.tessaly.Tessaly.desktop exec
    REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=/usr/games/tessaly")
    fault("the menu entry's command is '${exec}', not Exec=/usr/games/tessaly")
endif()

# lintian, as Debian checks a package: no error and no warning.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --info ${debs}
    RESULT_VARIABLE rc OUTPUT_VARIABLE lintian_out ERROR_VARIABLE lintian_err)
if(NOT rc EQUAL 0 OR lintian_out MATCHES "(^|\n)[EW]: ")
    fault("lintian (${rc}):\n${lintian_out}${lintian_err}")
endif()

if(faults)
    message(FATAL_ERROR "${debs}:${faults}")
endif()
