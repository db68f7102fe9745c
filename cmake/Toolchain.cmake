# Compiler and linker settings, and the layout of a build folder. A build folder has the shape of an
# installation (bin/ and lib/), so that programs find their modules the same way in both.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
# The fuzz build keeps the sanitizers and assertions but is optimised, since a fuzzer is only as good as
# the inputs it tries a second. Its optimisation is the build type's, so that the precompiled headers,
# which are built with the build type's flags, match the code that includes them.
set(CMAKE_CXX_FLAGS_FUZZ "-O1 -g1")
set(CMAKE_C_FLAGS_FUZZ "-O1 -g1")

# The standard library calls deprecated parts of itself (in std::stable_sort), which would be our error.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-deprecated-declarations -fno-semantic-interposition)
add_link_options(-fuse-ld=mold)

# See korvane_optimise_under_sanitizers.
if(KORVANE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL Debug)
    set(KORVANE_OPTIMISE_UNDER_SANITIZERS ON)
endif()

if(KORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
