# The layers, lowest first: each folder is one library target (its path with "_" for "/"), and
# a layer may include and link only what stands on its line. A folder's subfolders belong to it,
# unless they are a layer of their own (platform/qt). Read by the build, which refuses a library
# that links anything else, and by tests/layers, which fails on a file that includes anything
# else, as the compiler itself resolves its includes.
#
#   folder | folders its files may include | system headers it may include | what else it links
#
# System headers (tests/layers/check_layers.py knows them by where the compiler finds them):
# qt (any Qt header), posix (unistd.h, fcntl.h, netdb.h, sys/..., ...), xcb (xcb/...), intl
# (libintl.h, the gettext catalogue). The standard library, C's and C++'s, is open to every layer;
# any other header to none.
set(TESSALY_LAYERS
    "platform|platform|intl|"
    "platform/posix|platform/posix platform|posix|"
    "platform/xcb|platform/xcb platform|xcb|"
    "platform/qt|platform/qt platform art|qt|Qt6::Gui"
    "art|art|qt|Qt6::Core"
    "game|game platform||"
    "view|view game platform||"
    "save|save game platform|posix|"
    "play|play view game platform||"
    "window|window play view save game platform platform/qt|qt|Qt6::Widgets Qt6::DBus"
    "app|app window play view save game platform platform/qt platform/posix platform/xcb|qt|Qt6::Widgets"
)

# For each layer: TESSALY_LAYER_<target>_INCLUDES, _HEADERS and _LINKS, and the list of folders
# in TESSALY_LAYER_FOLDERS.
set(TESSALY_LAYER_FOLDERS "")
foreach(line IN LISTS TESSALY_LAYERS)
    string(REPLACE "|" ";" fields "${line}")
    list(GET fields 0 folder)
    list(GET fields 1 includes)
    list(GET fields 2 headers)
    list(GET fields 3 links)
    string(REPLACE "/" "_" target "${folder}")
    separate_arguments(includes UNIX_COMMAND "${includes}")
    separate_arguments(headers UNIX_COMMAND "${headers}")
    separate_arguments(links UNIX_COMMAND "${links}")
    list(APPEND TESSALY_LAYER_FOLDERS "${folder}")
    set(TESSALY_LAYER_${target}_INCLUDES "${includes}")
    set(TESSALY_LAYER_${target}_HEADERS "${headers}")
    set(TESSALY_LAYER_${target}_LINKS "${links}")
endforeach()

# The properties through which a target takes in another's code: its links, its usage
# requirements' links, the options handed to the linker or the archiver, and sources, where
# $<TARGET_OBJECTS:...> adds another target's objects.
set(_tessaly_link_properties
    LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INTERFACE_LINK_LIBRARIES_DIRECT
    LINK_OPTIONS INTERFACE_LINK_OPTIONS STATIC_LIBRARY_OPTIONS SOURCES INTERFACE_SOURCES)

# The targets and libraries one property's value names. A generator expression counts with every
# target it names, whichever way its conditions go (a condition is no reason to link anything),
# except a target only asked for a property that is no link ($<TARGET_PROPERTY:Qt6::Platform,
# _qt_link_order_matters>, Qt's own). Out of a plain value of a link property, a word that names
# no target is a library all the same (-lrt, /usr/lib/libX11.so).
function(_tessaly_named_links value property out)
    set(named "")
    foreach(entry IN LISTS value)
        if(entry MATCHES "\\$<")
            string(REGEX MATCHALL "\\$<TARGET_PROPERTY:[^,>]+,[^>]+>" asked "${entry}")
            foreach(ask IN LISTS asked)
                string(REGEX REPLACE "^\\$<TARGET_PROPERTY:([^,>]+),([^>]+)>$" "\\1;\\2" parts
                    "${ask}")
                list(GET parts 0 of)
                list(GET parts 1 what)
                if(what MATCHES "LINK|SOURCES|OBJECTS|LOCATION|FILE")
                    list(APPEND named "${of}")
                endif()
                string(REPLACE "${ask}" "" entry "${entry}")
            endforeach()
            string(REGEX REPLACE "[$<>:,]" ";" words "${entry}")
            foreach(word IN LISTS words)
                if(TARGET "${word}" OR word MATCHES "^-l|^-Wl|/|\\.(a|so|o)$")
                    list(APPEND named "${word}")
                endif()
            endforeach()
        elseif(TARGET "${entry}")
            list(APPEND named "${entry}")
        elseif(property MATCHES "SOURCES")
            # A plain source is a file: tests/layers checks where each compiled file lies.
        elseif(property MATCHES "OPTIONS")
            string(REPLACE "," ";" words "${entry}")
            foreach(word IN LISTS words)
                if(word MATCHES "^-l|/|\\.(a|so|o)$")
                    list(APPEND named "${word}")
                endif()
            endforeach()
        elseif(NOT entry STREQUAL "")
            list(APPEND named "${entry}")
        endif()
    endforeach()
    set(${out} "${named}" PARENT_SCOPE)
endfunction()

# Every target an imported target brings with it: Qt6::Widgets brings Qt6::Gui, Qt6::Core and
# Qt's platform targets, which a layer that may link Qt Widgets may name too.
function(_tessaly_imported_closure targets out)
    set(closure "")
    set(pending ${targets})
    while(pending)
        list(POP_FRONT pending target)
        if(target IN_LIST closure OR NOT TARGET "${target}")
            continue()
        endif()
        get_target_property(imported ${target} IMPORTED)
        if(NOT imported)
            continue()
        endif()
        list(APPEND closure ${target})
        get_target_property(value ${target} INTERFACE_LINK_LIBRARIES)
        if(value)
            _tessaly_named_links("${value}" INTERFACE_LINK_LIBRARIES named)
            list(APPEND pending ${named})
        endif()
    endwhile()
    set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# Sets `out` to one line for each thing a layer's library links that its layer may not use: the
# libraries of the folders it may include, its line's others and what those bring. A target of
# the project that is no layer (Qt's resource objects, or any other) is part of the layer that
# links it: what it links must be the layer's to link, and what it compiles the layer's own
# (its folder's files, or files the build generates).
function(tessaly_layer_link_breaks out)
    set(breaks "")
    foreach(folder IN LISTS TESSALY_LAYER_FOLDERS)
        string(REPLACE "/" "_" target "${folder}")
        if(NOT TARGET ${target})
            list(APPEND breaks "the ${folder}/ layer has no library ${target}")
            continue()
        endif()
        _tessaly_imported_closure("${TESSALY_LAYER_${target}_LINKS}" allowed)
        foreach(included IN LISTS TESSALY_LAYER_${target}_INCLUDES)
            string(REPLACE "/" "_" library "${included}")
            if(NOT library STREQUAL target)
                list(APPEND allowed ${library})
            endif()
        endforeach()
        set(mayLink ${TESSALY_LAYER_${target}_INCLUDES} ${TESSALY_LAYER_${target}_LINKS})
        list(REMOVE_ITEM mayLink ${folder})
        list(TRANSFORM mayLink REPLACE "/" "_")
        list(JOIN mayLink " " mayLink)
        set(rule "${folder}/ may link only ${mayLink}")
        if(NOT mayLink)
            set(rule "${folder}/ may link nothing")
        endif()
        set(found "")  # each link that breaks the layer, once, with where it is named

        set(pending ${target})
        set(visited "")
        while(pending)
            list(POP_FRONT pending part)
            if(part IN_LIST visited)
                continue()
            endif()
            list(APPEND visited ${part})
            set(through "")
            if(NOT part STREQUAL target)
                set(through " of ${part}")
                # What a part of the layer compiles must be the layer's own.
                get_target_property(sources ${part} SOURCES)
                get_target_property(partSource ${part} SOURCE_DIR)
                foreach(source IN LISTS sources)
                    if(source MATCHES "\\$<" OR NOT source)
                        continue()
                    endif()
                    get_filename_component(file "${source}" ABSOLUTE BASE_DIR "${partSource}")
                    string(FIND "${file}/" "${PROJECT_BINARY_DIR}/" inBinary)
                    string(FIND "${file}" "${PROJECT_SOURCE_DIR}/${folder}/" inFolder)
                    if(NOT inBinary EQUAL 0 AND NOT inFolder EQUAL 0)
                        file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
                        list(APPEND breaks "${target} links ${part}, which compiles ${shown}: a layer compiles only its own folder's files")
                    endif()
                endforeach()
            endif()
            foreach(property IN LISTS _tessaly_link_properties)
                get_target_property(value ${part} ${property})
                if(NOT value)
                    continue()
                endif()
                _tessaly_named_links("${value}" ${property} named)
                foreach(link IN LISTS named)
                    if(link STREQUAL part OR link STREQUAL target OR link IN_LIST allowed)
                        continue()
                    endif()
                    set(layerTarget FALSE)
                    foreach(other IN LISTS TESSALY_LAYER_FOLDERS)
                        string(REPLACE "/" "_" otherTarget "${other}")
                        if(link STREQUAL otherTarget)
                            set(layerTarget TRUE)
                        endif()
                    endforeach()
                    set(imported FALSE)
                    if(TARGET ${link})
                        get_target_property(imported ${link} IMPORTED)
                    endif()
                    if(TARGET ${link} AND NOT layerTarget AND NOT imported)
                        list(APPEND pending ${link})
                    else()
                        string(MAKE_C_IDENTIFIER "${link}" id)
                        if(NOT DEFINED where_${id})
                            list(APPEND found ${link})
                            set(where_${id} "")
                        endif()
                        list(APPEND where_${id} "${property}${through}")
                    endif()
                endforeach()
            endforeach()
        endwhile()
        foreach(link IN LISTS found)
            string(MAKE_C_IDENTIFIER "${link}" id)
            list(REMOVE_DUPLICATES where_${id})
            list(JOIN where_${id} ", " where)
            list(APPEND breaks "${target} links ${link} (named in its ${where}): ${rule}")
            unset(where_${id})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES breaks)
    set(${out} "${breaks}" PARENT_SCOPE)
endfunction()

# Writes what tests/layers/check_layers.py needs to know of this build: the source and build
# folders, the compile commands, and each layer with its library's build folder and its line.
function(tessaly_write_layer_table file)
    set(text "source|${PROJECT_SOURCE_DIR}\nbinary|${PROJECT_BINARY_DIR}\n")
    string(APPEND text "commands|${PROJECT_BINARY_DIR}/compile_commands.json\n")
    foreach(folder IN LISTS TESSALY_LAYER_FOLDERS)
        string(REPLACE "/" "_" target "${folder}")
        get_target_property(binary ${target} BINARY_DIR)
        list(JOIN TESSALY_LAYER_${target}_INCLUDES " " includes)
        list(JOIN TESSALY_LAYER_${target}_HEADERS " " headers)
        string(APPEND text "layer|${folder}|${target}|${binary}|${includes}|${headers}\n")
    endforeach()
    file(WRITE "${file}" "${text}")
endfunction()

# The build's own check: the configuration fails on a link that breaks the layers, and writes
# the table for the include check.
function(tessaly_check_layers)
    tessaly_layer_link_breaks(breaks)
    if(breaks)
        foreach(line IN LISTS breaks)
            message(NOTICE "${line}")
        endforeach()
        list(LENGTH breaks count)
        message(FATAL_ERROR "links that break the layers: ${count} (cmake/layers.cmake)")
    endif()
    if(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
        message(FATAL_ERROR "the layer check reads the compile commands: "
            "set CMAKE_EXPORT_COMPILE_COMMANDS")
    endif()
    tessaly_write_layer_table("${PROJECT_BINARY_DIR}/layers.txt")
endfunction()
