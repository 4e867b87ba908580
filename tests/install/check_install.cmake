# Installs the build tree into a fresh, user-writable prefix and checks what a desktop needs
# there. Every fault is reported before the test fails, so one run shows them all.
cmake_minimum_required(VERSION 3.25)
set(app io.tessaly.Tessaly)
set(faults "")
# Kept as text, not a list, so that the semicolons of a desktop entry survive in the report.
macro(fault text)
    string(APPEND faults "\n  ${text}")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

# The program, in the games folder.
set(program ${PREFIX}/games/tessaly)
if(NOT EXISTS ${program})
    fault("games/tessaly is not installed")
else()
    file(READ ${program} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        fault("games/tessaly is not an ELF executable")
    endif()
    execute_process(COMMAND test -x ${program} RESULT_VARIABLE not_executable)
    if(NOT not_executable EQUAL 0)
        fault("games/tessaly is not executable")
    endif()
endif()

# Reads KEY=value from the [Desktop Entry] group into entry_<KEY>.
function(read_desktop_entry path)
    file(STRINGS ${path} lines ENCODING UTF-8)
    set(group "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^\\[(.*)\\]$")
            set(group "${CMAKE_MATCH_1}")
        elseif(group STREQUAL "Desktop Entry" AND line MATCHES "^([A-Za-z0-9-]+)=(.*)$")
            set(entry_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# The menu entry: valid, and pointing at the program by its full path and at the icon installed
# beside it.
set(desktop ${PREFIX}/share/applications/${app}.desktop)
if(NOT EXISTS ${desktop})
    fault("share/applications/${app}.desktop is not installed")
else()
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        fault("desktop-file-validate: ${out}")
    endif()
    read_desktop_entry(${desktop})
    foreach(pair "Type=Application" "Name=Tessaly" "Exec=${program}" "Icon=${app}"
                 "Categories=Game;LogicGame;" "StartupNotify=true")
        string(REGEX MATCH "^[^=]+" key "${pair}")
        string(REPLACE "${key}=" "" want "${pair}")
        if(NOT "${entry_${key}}" STREQUAL want)
            fault("desktop entry ${key} is '${entry_${key}}', not '${want}'")
        endif()
    endforeach()
    foreach(key Comment Keywords)
        if("${entry_${key}}" STREQUAL "")
            fault("desktop entry has no ${key}")
        endif()
    endforeach()
endif()

# The software-centre entry: valid without the network, naming this entry and this version.
set(metainfo ${PREFIX}/share/metainfo/${app}.metainfo.xml)
if(NOT EXISTS ${metainfo})
    fault("share/metainfo/${app}.metainfo.xml is not installed")
else()
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${metainfo}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        fault("appstreamcli validate: ${out}")
    endif()
    file(READ ${metainfo} xml)
    foreach(want "<id>${app}</id>"
                 "<launchable type=\"desktop-id\">${app}.desktop</launchable>"
                 "<project_license>MIT</project_license>"
                 "<developer_name>Tessaly developers</developer_name>"
                 "<content_rating type=\"oars-")
        string(FIND "${xml}" "${want}" at)
        if(at LESS 0)
            fault("metainfo lacks ${want}")
        endif()
    endforeach()
    # The newest release comes first and must be the version being built.
    if(NOT xml MATCHES "<release version=\"([^\"]+)\" date=\"[0-9]+-[0-9]+-[0-9]+\"")
        fault("metainfo has no dated release")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        fault("metainfo's newest release is ${CMAKE_MATCH_1}, the build is ${VERSION}")
    endif()
endif()

# The icons: a PNG at each size, each as large as the folder it sits in says, and one in each of
# the theme's 2x folders, twice as large.
foreach(folder 16x16 32x32 48x48 64x64 96x96 128x128 256x256 512x512
               16x16@2 32x32@2 48x48@2 64x64@2 128x128@2 256x256@2)
    string(REGEX MATCH "^[0-9]+" size "${folder}")
    if(folder MATCHES "@2$")
        math(EXPR size "${size} * 2")
    endif()
    set(icon ${PREFIX}/share/icons/hicolor/${folder}/apps/${app}.png)
    if(NOT EXISTS ${icon})
        fault("icon ${folder} is not installed")
        continue()
    endif()
    # Signature, then the IHDR chunk: width and height as big-endian 32-bit numbers.
    file(READ ${icon} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 24 8 chunk)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
        fault("icon ${folder} is not a PNG")
        continue()
    endif()
    string(SUBSTRING "${head}" 32 8 width_hex)
    string(SUBSTRING "${head}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        fault("icon in ${folder} is ${width} x ${height} pixels, not ${size}")
    endif()
endforeach()

# The installed program answers --version without a display, with this build's version.
if(EXISTS ${program})
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
            ${program} --version
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "tessaly ${VERSION}\n")
        fault("games/tessaly --version gave ${rc}: '${out}' ${err}")
    endif()
endif()

# Reads a compressed paper into `var`, or reports why it cannot.
function(read_gzip path var)
    set(${var} "" PARENT_SCOPE)
    if(NOT EXISTS ${PREFIX}/${path})
        fault("${path} is not installed")
        set(faults "${faults}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${GZIP} -dc ${PREFIX}/${path}
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        fault("${path} is not gzip: ${err}")
        set(faults "${faults}" PARENT_SCOPE)
    endif()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The manual page, and the papers Debian keeps for a package.
read_gzip(share/man/man6/tessaly.6.gz manual)
if(manual AND NOT manual MATCHES "^\\.TH TESSALY 6 [^\n]*\"Tessaly ${VERSION}\"")
    fault("the manual page's title line does not name version ${VERSION}")
endif()
read_gzip(share/doc/tessaly/README.md.gz readme)
if(readme AND NOT readme MATCHES "^# Tessaly\n")
    fault("share/doc/tessaly/README.md.gz is not the README")
endif()
read_gzip(share/doc/tessaly/changelog.gz changelog)
# The newest release with its date; an entry still "(unreleased)" above it is the next one's.
if(changelog AND NOT changelog MATCHES "\n## ([0-9.]+) \\([0-9]+-[0-9]+-[0-9]+\\)")
    fault("the changelog names no released version")
elseif(changelog AND NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fault("the changelog's newest release is ${CMAKE_MATCH_1}, the build is ${VERSION}")
endif()

# The package's own history in Debian's format: its newest entry is this version's package,
# dated the day the version is released.
read_gzip(share/doc/tessaly/changelog.Debian.gz debian_changelog)
if(debian_changelog)
    set(parsed ${PREFIX}/../changelog.Debian)
    file(WRITE ${parsed} "${debian_changelog}")
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${parsed}
        RESULT_VARIABLE rc OUTPUT_VARIABLE fields ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        fault("changelog.Debian.gz does not parse: ${err}")
    elseif(NOT fields MATCHES "^Source: tessaly\nVersion: ${VERSION}-${DEB_RELEASE}\n.*\nDate: ([^\n]+)\n")
        fault("changelog.Debian.gz's newest entry is not tessaly ${VERSION}-${DEB_RELEASE}:\n${fields}")
    else()
        execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%F OUTPUT_VARIABLE day
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT day STREQUAL RELEASE_DATE)
            fault("changelog.Debian.gz's newest entry is of ${day}, the release of ${RELEASE_DATE}")
        endif()
    endif()
endif()

# The copyright file: Debian's machine-readable format, carrying LICENSE word for word.
set(copyright ${PREFIX}/share/doc/tessaly/copyright)
if(NOT EXISTS ${copyright})
    fault("share/doc/tessaly/copyright is not installed")
else()
    file(READ ${copyright} text)
    set(format "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    string(FIND "${text}" "${format}" at)
    if(NOT at EQUAL 0)
        fault("copyright does not start with the format line")
    endif()
    foreach(field "\nUpstream-Name: Tessaly\n" "\n\nFiles: *\nCopyright: 2026 The Tessaly developers\nLicense: Expat\n" "\n\nLicense: Expat\n ")
        string(FIND "${text}" "${field}" at)
        if(at LESS 0)
            fault("copyright lacks ${field}")
        endif()
    endforeach()
    # The licence paragraph unfolded, against LICENSE from its first sentence.
    string(FIND "${text}" "\n\nLicense: Expat\n" at)
    math(EXPR at "${at} + 17")
    string(SUBSTRING "${text}" ${at} -1 body)
    string(REGEX REPLACE "\n \\.\n" "\n\n" body "${body}")
    string(REGEX REPLACE "\n " "\n" body "${body}")
    string(REGEX REPLACE "^ " "" body "${body}")
    file(READ ${SOURCE_DIR}/LICENSE licence)
    string(FIND "${licence}" "Permission is hereby granted" start)
    string(SUBSTRING "${licence}" ${start} -1 licence)
    string(STRIP "${licence}" licence)
    string(STRIP "${body}" body)
    if(NOT body STREQUAL licence)
        fault("the copyright file's licence differs from LICENSE")
    endif()
endif()

if(faults)
    message(FATAL_ERROR "installed layout under ${PREFIX}:${faults}")
endif()
