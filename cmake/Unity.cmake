# Unity batches: each batch file includes up to ORAVELA_UNITY_BATCH_SIZE of a target's .cpp files, so the
# headers, inline code and templates they share are compiled once per batch instead of once per file.
# Files of one target therefore need unique file-local names.
#
# CMake's own UNITY_BUILD writes absolute paths into its batch files, which makes every batch of a clone in
# another folder a compiler-cache miss; these batches name their files relative to the batch, and a clone
# that builds into its own build folder gets byte-identical batches.
# 32 rather than 16 took a sixth off the CPU time of a cold build of the larger libraries and test programs:
# each batch pays once for the precompiled header and the templates its files share. 64 rather than 32 took
# 7 % off the product's instrumented compile and 4 % off its optimised one (136 batches become 99, packs
# included); an edited file's batch then takes up to twice as long (the largest about a minute), and the
# largest batch still compiles in some 1.5 GB.
set(ORAVELA_UNITY_BATCH_SIZE 64 CACHE STRING "Source files per unity batch (0: every file alone)")

# Adds the batches to TARGET and leaves its .cpp files in the target only as headers. Files with the source
# property SKIP_UNITY_BUILD_INCLUSION, and generated files, keep their own compilation. An optional second
# argument caps the batch size for this target below ORAVELA_UNITY_BATCH_SIZE.
function(oravela_unity_batches target)
    set(batch_size ${ORAVELA_UNITY_BATCH_SIZE})
    if(ARGC GREATER 1 AND batch_size GREATER ARGV1)
        set(batch_size ${ARGV1})
    endif()
    if(batch_size LESS_EQUAL 0)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(batch_dir ${binary_dir}/unity/${target})

    set(batched "")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(source MATCHES "\\.cpp$" AND NOT skip AND NOT source MATCHES "/qrc_[^/]*\\.cpp$")
            list(APPEND batched ${source})
        endif()
    endforeach()
    list(SORT batched)

    # AutoMoc's mocs_compilation.cpp (the moc files no .cpp includes itself, in most targets none) is compiled
    # by the last batch: on its own it loaded the precompiled header, some 0.7 s, for what is mostly an empty file.
    set(mocs_line "")
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc AND batched AND NOT CMAKE_CONFIGURATION_TYPES)
        get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
        if(NOT autogen_dir)
            set(autogen_dir ${binary_dir}/${target}_autogen)
        endif()
        set(mocs ${autogen_dir}/mocs_compilation.cpp)
        file(RELATIVE_PATH relative ${batch_dir} ${mocs})
        set(mocs_line "#include \"${relative}\"\n")
        set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
    endif()

    set(batches "")
    set(content "")
    set(count 0)
    set(index 0)
    list(LENGTH batched remaining)
    foreach(source IN LISTS batched)
        file(RELATIVE_PATH relative ${batch_dir} ${source})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        math(EXPR remaining "${remaining} - 1")
        if(count EQUAL batch_size OR remaining EQUAL 0)
            if(remaining EQUAL 0)
                string(APPEND content "${mocs_line}")
            endif()
            _oravela_write_batch(${batch_dir}/batch_${index}.cpp "${content}")
            list(APPEND batches ${batch_dir}/batch_${index}.cpp)
            math(EXPR index "${index} + 1")
            set(content "")
            set(count 0)
        endif()
    endforeach()

    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
    # GCC takes an included .cpp for a header, where a type using a file's anonymous namespace is suspect.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# Rewrites the batch only when its list changed, so an unchanged batch is not compiled again.
function(_oravela_write_batch path content)
    file(CONFIGURE OUTPUT ${path} CONTENT "${content}" @ONLY)
endfunction()
