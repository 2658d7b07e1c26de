# ccache as the compiler launcher, set up so that it can answer for this build and for a clone in another
# folder:
#  - precompiled headers are cacheable only with the pch_defines and time_macros sloppiness, and, when
#    ccache falls back to preprocessing, with GCC's -fpch-preprocess;
#  - paths under the clone's parent are rewritten relative to the build folder (a build with debug
#    information still keys on its folder, which that information names);
#  - the compiler is recognised by its content, which is the same on every machine with the same package;
#  - generated files are younger than the build's start, which would turn off the fast direct mode;
#  - the collector's heap size (CompilerOptions.cmake) changes no output and is left out of the key;
#  - a file's hash is kept by inode and time, so the precompiled header (over 100 MB) is read once per
#    build rather than once for every object that a hit answers (which made each hit cost ~1.5 s);
#  - a precompiled header is compiled with its old build removed first (fresh-pch.sh): present, it stands in
#    for its headers in the preprocessed text ccache keys on, and a changed header got the old build back.
# The cache folder and size are ccache's own (CCACHE_DIR, default ~/.cache/ccache). Every compilation adds
# its outcome to ccache-stats.log in the build folder, which `scripts/build-cost --cache <build>` counts.
option(ORAVELA_CCACHE "Compile through ccache when it is installed" ON)

find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(NOT ORAVELA_CCACHE OR NOT CCACHE_PROGRAM OR NOT ENV_PROGRAM)
    return()
endif()

cmake_path(GET CMAKE_SOURCE_DIR PARENT_PATH ccache_base)
if(ccache_base STREQUAL "/")
    set(ccache_base ${CMAKE_SOURCE_DIR})
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_CURRENT_LIST_DIR}/fresh-pch.sh ${ENV_PROGRAM} CCACHE_BASEDIR=${ccache_base} CCACHE_COMPILERCHECK=content CCACHE_INODECACHE=true
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_STATSLOG=${CMAKE_BINARY_DIR}/ccache-stats.log ${CCACHE_PROGRAM})
# Only with the option: set without it, the setting alone gave every compilation a key of its own.
if(compiler_heap_kb)
    list(INSERT CMAKE_CXX_COMPILER_LAUNCHER 2 "CCACHE_IGNOREOPTIONS=--param=ggc-min-heapsize=*")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
endif()
