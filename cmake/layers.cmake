# The layers, lowest first: each folder is one library target (its path with "_" for "/"), and
# a layer may include and link only what stands on its line. Read by the build, which refuses a
# library that links anything else, and by tests/layers, which fails on a source file that
# includes anything else.
#
#   folder | folders its files may include | system headers it may include | what else it links
#
# System headers: qt (any Qt header), posix (unistd.h, fcntl.h, sys/..., ...), xcb (xcb/...).
# The standard library is open to every layer.
set(TESSALY_LAYERS
    "platform|platform||"
    "platform/posix|platform/posix platform|posix|"
    "platform/xcb|platform/xcb platform|xcb|"
    "platform/qt|platform/qt platform art|qt|Qt6::Gui"
    "art|art||Qt6::Core"
    "game|game platform||"
    "view|view game platform||"
    "save|save game platform|posix|"
    "play|play view game platform||"
    "window|window play view save game platform platform/qt|qt|Qt6::Widgets"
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

# Fails the configuration when a layer's library links what its layer may not use: the
# libraries of the folders it may include, and its line's others. Qt's own resource objects and
# generator expressions are the toolkit's doing and are passed over.
function(tessaly_check_layer_links)
    foreach(folder IN LISTS TESSALY_LAYER_FOLDERS)
        string(REPLACE "/" "_" target "${folder}")
        set(allowed ${TESSALY_LAYER_${target}_LINKS})
        foreach(included IN LISTS TESSALY_LAYER_${target}_INCLUDES)
            string(REPLACE "/" "_" library "${included}")
            if(NOT library STREQUAL target)
                list(APPEND allowed ${library})
            endif()
        endforeach()
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT links)
            continue()
        endif()
        foreach(link IN LISTS links)
            if(link MATCHES "^\\$<" OR link IN_LIST allowed)
                continue()
            endif()
            if(TARGET ${link})
                get_target_property(type ${link} TYPE)
                if(type STREQUAL "OBJECT_LIBRARY")
                    continue()
                endif()
            endif()
            message(FATAL_ERROR "${target} links ${link}; the ${folder}/ layer may link only: "
                "${allowed} (cmake/layers.cmake)")
        endforeach()
    endforeach()
endfunction()
