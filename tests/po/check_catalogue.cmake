# Fails when the catalogue of a tree (SOURCE_DIR/po) has drifted from its code or a translation is
# not fit to ship, naming every fault at once:
# - po/tessaly.pot is not what po/make-pot.cmake makes of the code today (a message marked,
#   changed or dropped without `--target update-po`);
# - po/LINGUAS and the po/*.po files do not name the same languages;
# - a .po is refused by msgfmt --check (a format directive or plural form that does not match its
#   English, a broken header), lacks a message of the template, holds one untranslated or
#   fuzzy, or names another language in its header.
#
#   cmake -DSOURCE_DIR=<tree> -DWORK=<scratch folder> -DMAKE_POT=<po/make-pot.cmake>
#         -DXGETTEXT=... -DMSGCAT=... -DPO4A=... -DMSGFMT=... -DMSGCMP=... -DMETAINFO_ITS=...
#         -P check_catalogue.cmake
# The desktop entry, the metainfo and the manual page are read where the tree has them.
cmake_minimum_required(VERSION 3.25)
set(faults "")
macro(fault text)
    string(APPEND faults "\n  ${text}")
endmacro()

set(po ${SOURCE_DIR}/po)
set(inputs "")
foreach(pair DESKTOP:packaging/io.tessaly.Tessaly.desktop.in
             METAINFO:packaging/io.tessaly.Tessaly.metainfo.xml.in
             MANUAL:packaging/tessaly.6.in)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 path)
    if(EXISTS ${SOURCE_DIR}/${path})
        list(APPEND inputs -D${name}=${path})
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DOUTPUT=${WORK}/tessaly.pot
        -DWORK=${WORK}/parts -DXGETTEXT=${XGETTEXT} -DMSGCAT=${MSGCAT} -DPO4A=${PO4A}
        -DMETAINFO_ITS=${METAINFO_ITS} ${inputs} -P ${MAKE_POT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "making the template failed:\n${out}")
endif()
set(pot ${WORK}/tessaly.pot)

# The template against the code: what either has that the other lacks.
file(READ ${po}/tessaly.pot committed)
file(READ ${pot} made)
if(NOT committed STREQUAL made)
    execute_process(COMMAND diff -U0 ${po}/tessaly.pot ${pot} OUTPUT_VARIABLE difference)
    string(REGEX MATCHALL "\n[-+]msgid[^\n]*" changed "${difference}")
    string(REPLACE ";" "" changed "${changed}")
    string(REPLACE "\n" "\n    " changed "${changed}")
    fault("po/tessaly.pot does not match the code (cmake --build BUILD --target update-po):${changed}")
endif()

# The languages: po/LINGUAS's codes and the .po files.
file(STRINGS ${po}/LINGUAS lines)
set(linguas "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" codes "${line}")
    list(APPEND linguas ${codes})
endforeach()
file(GLOB po_files RELATIVE ${po} ${po}/*.po)
set(languages "")
foreach(file IN LISTS po_files)
    string(REGEX REPLACE "\\.po$" "" language "${file}")
    list(APPEND languages ${language})
    if(NOT language IN_LIST linguas)
        fault("po/${file} is not in po/LINGUAS, so it is never built")
    endif()
endforeach()
foreach(language IN LISTS linguas)
    if(NOT language IN_LIST languages)
        fault("po/LINGUAS names ${language}, which has no po/${language}.po")
    endif()
endforeach()

# Each translation: msgfmt's checks, every message of the template there and translated.
foreach(language IN LISTS languages)
    set(file ${po}/${language}.po)
    execute_process(COMMAND ${MSGFMT} --check --statistics --output-file=/dev/null ${file}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(STRIP "${out}" out)
    if(NOT rc EQUAL 0)
        string(REPLACE "\n" "\n    " out "${out}")
        fault("msgfmt --check refuses po/${language}.po:\n    ${out}")
    elseif(out MATCHES "fuzzy|untranslated")
        fault("po/${language}.po is not complete: ${out}")
    endif()
    execute_process(COMMAND ${MSGCMP} --use-fuzzy --use-untranslated ${file} ${pot}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        string(REGEX MATCHALL "this message is used but not defined" missing "${out}")
        list(LENGTH missing count)
        fault("po/${language}.po lacks ${count} message(s) of the template (update-po adds them)")
    endif()
    file(STRINGS ${file} header REGEX "^\"Language: ")
    string(REGEX REPLACE "^\"Language: ([^\\\\]*).*" "\\1" named "${header}")
    if(NOT named STREQUAL language)
        fault("po/${language}.po says it is in '${named}', not ${language}")
    endif()
endforeach()

if(NOT faults STREQUAL "")
    message(FATAL_ERROR "the catalogue is not fit to ship:${faults}")
endif()
list(JOIN languages ", " named)
message(STATUS "the template matches the code, and every translation is complete: ${named}")
