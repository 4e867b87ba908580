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

# The program.
set(program ${PREFIX}/bin/tessaly)
if(NOT EXISTS ${program})
    fault("bin/tessaly is not installed")
else()
    file(READ ${program} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        fault("bin/tessaly is not an ELF executable")
    endif()
    execute_process(COMMAND test -x ${program} RESULT_VARIABLE not_executable)
    if(NOT not_executable EQUAL 0)
        fault("bin/tessaly is not executable")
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

# The menu entry: valid, and pointing at the program and the icon installed beside it.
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
    foreach(pair "Type=Application" "Name=Tessaly" "Exec=tessaly" "Icon=${app}"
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

# The icons: a PNG at each size, each as large as the folder it sits in says.
foreach(size 16 32 48 64 128 256)
    set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${app}.png)
    if(NOT EXISTS ${icon})
        fault("icon ${size}x${size} is not installed")
        continue()
    endif()
    # Signature, then the IHDR chunk: width and height as big-endian 32-bit numbers.
    file(READ ${icon} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 24 8 chunk)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
        fault("icon ${size}x${size} is not a PNG")
        continue()
    endif()
    string(SUBSTRING "${head}" 32 8 width_hex)
    string(SUBSTRING "${head}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        fault("icon in ${size}x${size} is ${width} x ${height} pixels")
    endif()
endforeach()

if(faults)
    message(FATAL_ERROR "installed layout under ${PREFIX}:${faults}")
endif()
