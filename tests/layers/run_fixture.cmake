# Lays one break of fixture/breaks/ (none for the clean tree) over fixture/clean in a folder of
# its own, configures it with the real cmake/layers.cmake, and runs the layer check on it. Passes
# when the check finds exactly COUNT breaks and each of EXPECT (regular expressions, apart by "!")
# among them:
#
#   cmake -DBREAK=<name> -DCOUNT=<n> -DEXPECT=<regex!...> -DWORK=<folder> -DLAYERS=<layers.cmake>
#         -DPYTHON=<python3> -DCXX=<compiler> -P run_fixture.cmake
cmake_minimum_required(VERSION 3.25)
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${WORK})
file(COPY ${here}/fixture/clean/ DESTINATION ${WORK}/src)
if(BREAK)
    if(NOT IS_DIRECTORY ${here}/fixture/breaks/${BREAK})
        message(FATAL_ERROR "no break ${BREAK} in ${here}/fixture/breaks")
    endif()
    file(COPY ${here}/fixture/breaks/${BREAK}/ DESTINATION ${WORK}/src)
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -DLAYERS=${LAYERS}
        -DCMAKE_CXX_COMPILER=${CXX}
    OUTPUT_VARIABLE configured ERROR_VARIABLE configured RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure:\n${configured}")
endif()
file(STRINGS ${WORK}/build/link-breaks.txt links)
execute_process(COMMAND ${PYTHON} ${here}/check_layers.py ${WORK}/build/layers.txt
    OUTPUT_VARIABLE checked ERROR_VARIABLE checked RESULT_VARIABLE status)

# Every line the check prints before its summary is one break.
string(REGEX REPLACE "\n$" "" checked "${checked}")
string(REPLACE "\n" ";" lines "${checked}")
list(POP_BACK lines summary)
set(found ${links} ${lines})
list(LENGTH found count)
foreach(line IN LISTS found)
    message(NOTICE "${line}")
endforeach()
message(NOTICE "${summary}")

if(count EQUAL 0 AND NOT status EQUAL 0)
    message(FATAL_ERROR "the check failed with no break named")
endif()
if(count GREATER 0 AND status EQUAL 0 AND lines)
    message(FATAL_ERROR "the check named breaks and passed")
endif()
if(NOT count EQUAL COUNT)
    message(FATAL_ERROR "${count} breaks found, ${COUNT} laid")
endif()
string(REPLACE "!" ";" expect "${EXPECT}")
foreach(expected IN LISTS expect)
    set(matched FALSE)
    foreach(line IN LISTS found)
        if(line MATCHES "${expected}")
            set(matched TRUE)
        endif()
    endforeach()
    if(NOT matched)
        message(FATAL_ERROR "no break matches: ${expected}")
    endif()
endforeach()
