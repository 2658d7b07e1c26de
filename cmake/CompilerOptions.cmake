# One interface target carries the flags every product target shares, so that all of them can reuse one
# precompiled header.
add_library(oravela_options INTERFACE)
# A designated initializer leaves the members it does not name to their defaults, as meant; GCC 12 warns for
# each such member (440 of a build's 600 warning lines), which hid the warnings worth reading.
set(ORAVELA_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
target_compile_options(oravela_options INTERFACE ${ORAVELA_WARNINGS})
target_compile_definitions(oravela_options INTERFACE QT_USE_QSTRINGBUILDER)
# Each function in a section of its own, so that the link of app.so can place the functions the start-up runs
# side by side (src/CMakeLists.txt). Debug builds, never measured, keep one section per file.
target_compile_options(oravela_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)

# The flags of code that only drives the product (tests, the fake and the development service). With
# ORAVELA_SANITIZE_TESTS off it is compiled without the sanitizers' instrumentation, while the product code
# it calls stays checked; its programs still link the sanitizer runtimes, which the instrumented app needs.
add_library(oravela_test_options INTERFACE)
target_compile_options(oravela_test_options INTERFACE ${ORAVELA_WARNINGS})
target_compile_definitions(oravela_test_options INTERFACE QT_USE_QSTRINGBUILDER)

if(ORAVELA_SANITIZE)
    # float-cast-overflow is not part of GCC's "undefined"; it halts like the rest.
    # Every memory access is checked by a call into the sanitizer's runtime rather than by a check written out
    # at the access: the same checks and reports, with far less code for the compiler to generate and allocate
    # registers for.
    # The null-pointer and alignment checks are left out: they guard every pointer access, which made them some
    # 30 % of a batch's compile and nearly all of app.so's 500 MB of relocated data that every test process
    # writes at start and scans at exit. A null dereference still stops the test through the address sanitizer's
    # signal handler, with its stack; what goes unseen is a call on a null object that reads none of it, a null
    # reference never read, and a misaligned access, which this processor performs anyway.
    # The pointer-overflow check, on every pointer addition, is left out too (a fifth of the instrumented code, 5 %
    # of a batch's compile): a read or write through a pointer moved out of its object is still the address
    # sanitizer's; unseen is only an address computed past the end of memory, or moved from null, and not used.
    set(sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=null,alignment,pointer-overflow
                       -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow
                       --param=asan-instrumentation-with-call-threshold=0)
    target_compile_options(oravela_options INTERFACE ${sanitize_flags})
    target_link_options(oravela_options INTERFACE -fsanitize=address,undefined)
    # The driving code is checked for its memory use alone: a test reading what it no longer owns still fails
    # here, while the undefined-behaviour checks, which stay on the product, doubled its compile time.
    if(ORAVELA_SANITIZE_TESTS)
        target_compile_options(oravela_test_options INTERFACE -fsanitize=address -fno-omit-frame-pointer
                                                              --param=asan-instrumentation-with-call-threshold=0)
    endif()
    target_link_options(oravela_test_options INTERFACE -fsanitize=address,undefined)
endif()

# Linked privately by the driving code alone (oravela_test_options reaches the product through app_core). An
# optimised build checks the product as users get it; the tests and the services only drive it, and their code
# took 2.6 times the CPU time at -O2 that it takes at -O0. CI's optimised build turns this off: the product keeps
# -O2, the code driving it gets -O0. Benchmarks time the fake service, so builds for them keep it on.
option(ORAVELA_OPTIMISE_TEST_CODE "In an optimised build, optimise the tests and the fake and development service too" ON)
add_library(oravela_test_code_options INTERFACE)
if(NOT ORAVELA_OPTIMISE_TEST_CODE)
    if(ORAVELA_BUILD_BENCH)
        message(FATAL_ERROR "ORAVELA_OPTIMISE_TEST_CODE=OFF would time benchmarks on an unoptimised fake service")
    endif()
    target_compile_options(oravela_test_code_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-O0>)
endif()

# lld links the instrumented app library in about half the time of the default linker; links are never
# cached, so every build pays them.
find_program(ORAVELA_LLD ld.lld)
if(ORAVELA_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=lld)
endif()

# GCC collects its garbage from 128 MB of heap on; a unity batch grows to 1-3 GB, and the collections on its way
# there took 2-8 % of its CPU time. Where each core this process may use has 3 GB of memory, collections start
# at 1 GB (+40-60 % peak memory per compilation). The objects are the same byte for byte, and ccache leaves the
# option out of its key (CompilerCache.cmake), so builds with and without it share the cache.
set(ORAVELA_COMPILER_HEAP_MB "" CACHE STRING "Heap in MB before GCC's first garbage collection (empty: chosen from memory per core, 0: GCC's default)")
set(compiler_heap_mb "${ORAVELA_COMPILER_HEAP_MB}")
set(compiler_heap_kb 0)
if(compiler_heap_mb STREQUAL "")
    set(compiler_heap_mb 0)
    cmake_host_system_information(RESULT memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
    # nproc counts the cores of this process's affinity (a run under taskset), CMake's own query every core.
    execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE nproc_failed)
    if(NOT nproc_failed AND cores GREATER 0)
        math(EXPR memory_per_core "${memory_mb} / ${cores}")
        if(memory_per_core GREATER_EQUAL 3072)
            set(compiler_heap_mb 1024)
        endif()
    endif()
endif()
if(compiler_heap_mb GREATER 0 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    math(EXPR compiler_heap_kb "${compiler_heap_mb} * 1024")
    add_compile_options(--param=ggc-min-heapsize=${compiler_heap_kb})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CompilerCache.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)
