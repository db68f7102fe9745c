# The few commands that the folders' CMakeLists.txt are written with.

include(GoogleTest)

# korvane_install(TARGET)
# It is linked with its final search path. One that is rewritten when installed is padded with empty
# entries until then, and each of those stands for the current folder.
function(korvane_install target)
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/../lib")
    install(TARGETS ${target} RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
endfunction()

# korvane_library(NAME [USES library...])
# One deliverable. USES names the libraries below it; its folders add the sources.
function(korvane_library name)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    file(CONFIGURE OUTPUT ${name}_version.cpp CONTENT
        "extern \"C\" const char ${name}_version[] = \"${PROJECT_VERSION}\";\n")
    add_library(${name} SHARED ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.cpp)
    target_include_directories(${name} PUBLIC
        ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} PUBLIC fmt::fmt ${ARG_USES})
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    if(NOT KORVANE_SANITIZE)
        # A library that names what no library below it defines fails here, not when it is loaded.
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    if(KORVANE_SANITIZE)
        # Edge counters for the fuzzers; without one attached they cost an increment each.
        target_compile_options(${name} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
    endif()
    korvane_install(${name})
endfunction()

# korvane_optimise_under_sanitizers(LIBRARY)
# The debug build leaves code unoptimised, for the debugger. A library that every test of a window runs
# through, drawing and moving pixels, is optimised there all the same (-O1, as the sanitizers advise),
# keeping the sanitizers' checks: unoptimised, it took most of the time of the longest tests.
function(korvane_optimise_under_sanitizers library)
    if(KORVANE_OPTIMISE_UNDER_SANITIZERS)
        target_compile_options(${library} PRIVATE -O1)
        set_target_properties(${library} PROPERTIES KORVANE_OPTIMISED ON)
    endif()
endfunction()

# korvane_lay_out_by_profile(LIBRARY), once its folders have added its sources.
# The interpreter spends its time in a few hundred instructions of dispatch, calls and numbers, and how the
# compiler lays those out (which branch falls through, what stays in registers) moves a script's speed by a
# sixth. An optimised build compiles the library with the counts of a run of the usual work, kept in
# cmake/NAME.profdata and made again by scripts/profile-runtime; a function changed since then is compiled
# as it would be without them. KORVANE_PROFILE_RUNTIME builds it counting instead.
function(korvane_lay_out_by_profile library)
    set(profile ${PROJECT_SOURCE_DIR}/cmake/${library}.profdata)
    if(KORVANE_PROFILE_RUNTIME)
        target_compile_options(${library} PRIVATE -fprofile-instr-generate)
        target_link_options(${library} PRIVATE -fprofile-instr-generate)
    elseif(CMAKE_BUILD_TYPE STREQUAL Release AND EXISTS ${profile})
        target_compile_options(${library} PRIVATE -O3 -fprofile-instr-use=${profile}
            -Wno-profile-instr-unprofiled -Wno-profile-instr-out-of-date -Wno-profile-instr-missing)
        get_target_property(sources ${library} SOURCES)
        set_source_files_properties(${sources} TARGET_DIRECTORY ${library} PROPERTIES OBJECT_DEPENDS ${profile})
    endif()
endfunction()

# korvane_sources(LIBRARY file...)
function(korvane_sources library)
    target_sources(${library} PRIVATE ${ARGN})
endfunction()

# korvane_plugin(NAME SOURCES file... [LINK library...])
# A module that is loaded by name, as lib/libNAME.so. It sees only include/korvane/.
function(korvane_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    korvane_install(${name})
endfunction()

# What every test and the programs it starts run with: under the sanitizers, the leaks of system libraries
# that no program can free are left out of the leak report, and nothing is said of leaving them out.
set(korvane_test_environment "")
if(KORVANE_SANITIZE)
    set(korvane_test_environment
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/leaks.supp:print_suppressions=0")
endif()

# korvane_test(NAME SOURCES file... LINK library... [NEEDS target...] [TIMEOUT seconds] [COST seconds]
#              [PREFIX text])
# A GoogleTest program. NEEDS names what it loads or starts at run time; each test may take 300 seconds
# unless TIMEOUT says otherwise. COST, about the seconds that its longest test takes under the sanitizers,
# has a program of long tests started before the short ones, which then fill the time beside them. PREFIX
# stands before the name of each of its tests, so that ctest -R finds the program's tests by it.
function(korvane_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;COST;PREFIX" "SOURCES;LINK;NEEDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} kvtest_main)
    target_compile_options(${name} PRIVATE -O0)
    set_target_properties(${name} PROPERTIES KORVANE_TEST ON)
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_PREFIX "${ARG_PREFIX}" PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST} ENVIRONMENT "${korvane_test_environment}")
endfunction()

# korvane_desktop_test(NAME COMMAND command... [COST seconds] [TIMEOUT seconds])
# A test that works a program from outside, on an X server of its own (tests/support/desktop.sh). Such
# tests run beside the others, but at most KORVANE_DESKTOPS of them at once (ctest reads the count from
# the build's resource file), since each waits a bounded time for what it should see and more servers
# beside it would only make those waits longer.
function(korvane_desktop_test name)
    cmake_parse_arguments(ARG "" "COST;TIMEOUT" "COMMAND" ${ARGN})
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} RESOURCE_GROUPS desktop:1 COST ${ARG_COST}
        ENVIRONMENT "${korvane_test_environment}")
endfunction()

# korvane_fuzzer(NAME SOURCES file... LINK library...)
# A libFuzzer program. Its seeds, if it has any, are in fuzz/seeds/NAME/. The target `fuzzers` builds them all.
function(korvane_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(NOT TARGET fuzzers)
        add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz $<TARGET_FILE:${name}> 5)
endfunction()

# korvane_benchmark(NAME SOURCES file... LINK library... [NEEDS target...])
# A program for scripts/bench; see bench/support/ratio.h.
function(korvane_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;NEEDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} kvbench_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench/bin)
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
endfunction()

# korvane_folders(folder...)
function(korvane_folders)
    foreach(folder ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
            add_subdirectory(${folder})
        endif()
    endforeach()
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt */*/CMakeLists.txt)
endfunction()
