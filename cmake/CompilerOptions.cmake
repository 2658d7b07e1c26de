# One interface target carries the flags every target of the project shares, so that all of them can
# reuse one precompiled header.
add_library(oravela_options INTERFACE)
target_compile_options(oravela_options INTERFACE -Wall -Wextra)
target_compile_definitions(oravela_options INTERFACE
                                                     QT_USE_QSTRINGBUILDER)
if(ORAVELA_SANITIZE)
    target_compile_options(oravela_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
    target_link_options(oravela_options INTERFACE -fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
