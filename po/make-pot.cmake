# Writes the template of the game's one catalogue, every word a player reads: the messages
# marked in the code (platform/translation.h's helpers), the desktop entry's GenericName, Comment
# and Keywords, the metainfo's texts and the manual page's paragraphs.
#
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.pot> -DWORK=<scratch folder> -DXGETTEXT=... -DMSGCAT=...
#         [-DCOMMITTED=<po/tessaly.pot, to say when it differs>]
#         [-DPO4A=... -DMANUAL=<page, from SOURCE_DIR>] [-DDESKTOP=<entry>] [-DMETAINFO=<file>
#         -DMETAINFO_ITS=<metainfo.its>] -P make-pot.cmake
#
# The code is every .cpp and .h of the game's folders, so no marked file can be left out. Places
# name the file only: moving a message within its file changes nothing here.
cmake_minimum_required(VERSION 3.25)
set(folders app game platform play save view window)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(common --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --no-wrap
    --package-name=tessaly --copyright-holder=Tessaly\ developers
    --msgid-bugs-address=developers@tessaly.io)

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "${command} failed (${rc}):\n${out}")
    endif()
endfunction()

set(sources "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
endforeach()
list(SORT sources)
set(parts "")
if(sources)
    # Only our own keywords (-k first drops xgettext's, Qt's tr() among them, which this
    # catalogue never answers); --qt knows QString::arg's %1 as a format to check.
    run(${XGETTEXT} --language=C++ --qt ${common} -k
        --keyword=_ --keyword=N_ --keyword=C_:1c,2 --keyword=NC_:1c,2
        --keyword=Gettext --keyword=Pgettext:1c,2 --keyword=Ngettext:1,2
        --keyword=Npgettext:1c,2,3
        --output=${WORK}/code.pot ${sources})
endif()
if(DESKTOP)
    run(${XGETTEXT} --language=Desktop ${common} -k
        --keyword=GenericName --keyword=Comment --keyword=Keywords
        --output=${WORK}/desktop.pot ${DESKTOP})
endif()
if(METAINFO)
    run(${XGETTEXT} --its=${METAINFO_ITS} ${common} --output=${WORK}/metainfo.pot ${METAINFO})
endif()
if(MANUAL)
    # po4a updates the .po files of the languages it is told: here none but a scratch one.
    file(MAKE_DIRECTORY ${WORK}/po4a)
    run(${PO4A} --no-translations --force
        --variable langs=en --variable pot=${WORK}/manual.pot --variable podir=${WORK}/po4a
        --variable manual=${MANUAL} --variable out=${WORK}/po4a
        ${SOURCE_DIR}/po/po4a.cfg)
endif()

# xgettext writes no template where it found nothing.
foreach(part code desktop metainfo manual)
    if(EXISTS ${WORK}/${part}.pot)
        list(APPEND parts ${WORK}/${part}.pot)
    endif()
endforeach()

# One template; its header is the code's, without the date it was made (which would differ at
# every run and tell a translator nothing).
run(${MSGCAT} --use-first --no-wrap --output-file=${WORK}/all.pot ${parts})
file(READ ${WORK}/all.pot pot)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" pot "${pot}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" pot "${pot}")
string(REPLACE "# SOME DESCRIPTIVE TITLE." "# The words of Tessaly, the number-tile puzzle." pot "${pot}")
file(WRITE ${OUTPUT} "${pot}")

if(COMMITTED)
    file(READ ${COMMITTED} committed)
    if(NOT committed STREQUAL pot)
        message(NOTICE "po/tessaly.pot differs from the code's words: "
            "cmake --build <build folder> --target update-po, then translate what changed")
    endif()
endif()
