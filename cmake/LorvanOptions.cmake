# One options target carries the language level, warnings and Qt defines for every target of ours.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_library(lorvan_options INTERFACE)
target_compile_options(lorvan_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wshadow
                                                -Wnon-virtual-dtor -Wold-style-cast)
# CI builds with warnings as errors (scripts/setup.sh turns this on when CI=true).
option(LORVAN_WERROR "Treat compiler warnings as errors" OFF)
if(LORVAN_WERROR)
    target_compile_options(lorvan_options INTERFACE -Werror)
endif()
target_compile_definitions(lorvan_options INTERFACE QT_NO_FOREACH QT_DISABLE_DEPRECATED_BEFORE=0x060000)
target_include_directories(lorvan_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# The sanitizer build of the test suite (scripts/test.sh in CI): memory errors and undefined behaviour
# end the test that hits them.
option(LORVAN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(LORVAN_SANITIZE)
    target_compile_options(lorvan_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                    -fno-omit-frame-pointer)
    target_link_options(lorvan_options INTERFACE -fsanitize=address,undefined)
endif()

# ccache, when installed, shares compiled objects between builds and checkouts of the tree: paths are
# taken relative to the source folder, and the build folder does not enter the hash.
find_program(LORVAN_CCACHE ccache)
if(LORVAN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${LORVAN_CCACHE})
endif()
