# Any build lays out a complete, runnable program folder inside the build directory:
#   program/Lorvan20, lorvan                  the executables (each marks itself with lorvan_program_executable)
#   program/IniFile/ Raporlar/ VMData/        the folders the programs expect
#   program/Firebird/                         private Firebird root (SuperClassic, shared lock folder)
set(LORVAN_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program CACHE PATH "Program folder laid out by the build")

function(lorvan_program_executable target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LORVAN_PROGRAM_DIR})
endfunction()

add_custom_target(lorvan_program_folder ALL
    COMMAND ${CMAKE_COMMAND}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DPROGRAM_DIR=${LORVAN_PROGRAM_DIR}
        -DFIREBIRD_SYSTEM_ROOT=${FIREBIRD_SYSTEM_ROOT}
        -P ${PROJECT_SOURCE_DIR}/cmake/LayOutProgramFolder.cmake
    COMMENT "Laying out the program folder ${LORVAN_PROGRAM_DIR}"
    VERBATIM)
