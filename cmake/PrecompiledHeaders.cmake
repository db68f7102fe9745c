# Parsing the standard library is half of all compile time, so it is done once, when configuring.
# CMake's own precompiled headers hold the path of the build folder; these hold only system headers
# and are the same bytes everywhere, so ccache still shares its results between checkouts.

set(standard_headers algorithm array bit charconv cmath cstdint cstring deque functional list map memory numeric
    optional ranges set span string string_view unordered_map utility variant vector fmt/core.h)

# The compiler wants a main file, and ccache a regular one.
set(any_system_header /usr/include/errno.h)

# A precompiled header fits only code that is compiled as it was.
set(CMAKE_CXX_COMPILE_OPTIONS_PIE -fPIC)
add_compile_definitions(FMT_SHARED GTEST_HAS_PTHREAD=1)

# Sets `result` to the file's name in the build folder, where Ninja runs the compiler.
function(korvane_precompile result optimisation)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}} ${optimisation}")
    get_directory_property(options COMPILE_OPTIONS)
    get_directory_property(definitions COMPILE_DEFINITIONS)
    list(TRANSFORM definitions PREPEND -D)
    list(TRANSFORM ARGN PREPEND --include= OUTPUT_VARIABLE includes)
    list(APPEND flags ${options} ${definitions} ${includes} -std=c++20 -fPIC -fvisibility-inlines-hidden)

    string(MD5 key "${CMAKE_CXX_COMPILER_VERSION} ${flags}")
    set(file ${PROJECT_BINARY_DIR}/${key}.pch)
    if(NOT EXISTS ${file})
        execute_process(WORKING_DIRECTORY / COMMAND_ERROR_IS_FATAL ANY COMMAND ${CMAKE_CXX_COMPILER} ${flags}
            -Xclang -fno-pch-timestamp -fpch-instantiate-templates -x c++-header ${any_system_header} -o ${file})
    endif()
    set(${result} ${key}.pch PARENT_SCOPE)
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL Clang AND CMAKE_GENERATOR STREQUAL Ninja)
    korvane_precompile(for_code "" ${standard_headers})
    korvane_precompile(for_tests -O0 ${standard_headers} gtest/gtest.h gmock/gmock.h)
    set(for_others ${for_code})
    if(KORVANE_OPTIMISE_UNDER_SANITIZERS)
        korvane_precompile(for_optimised -O1 ${standard_headers})
        set(for_others $<IF:$<BOOL:$<TARGET_PROPERTY:KORVANE_OPTIMISED>>,${for_optimised},${for_code}>)
    endif()
    set(chosen $<IF:$<BOOL:$<TARGET_PROPERTY:KORVANE_TEST>>,${for_tests},${for_others}>)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp -Xclang -include-pch -Xclang ${chosen}>")
endif()
