# Fails when one of FILES, a built program, loads a Qt library (as ldd lists them):
#
#   cmake -DFILES=<program;...> -P no_qt.cmake
cmake_minimum_required(VERSION 3.25)
find_program(LDD ldd REQUIRED)
foreach(file IN LISTS FILES)
    execute_process(COMMAND ${LDD} ${file} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ldd ${file} failed")
    endif()
    if(libraries MATCHES "libQt")
        message(FATAL_ERROR "${file} loads Qt:\n${libraries}")
    endif()
    get_filename_component(name ${file} NAME)
    message(STATUS "${name}: no Qt library")
endforeach()
