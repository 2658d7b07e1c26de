# Writes the version script of app.so for a build where only the host links it: the entry and the symbols of the
# program's namespace that the on-demand libraries take from app.so stay visible, every other symbol is local.
# Run by src/CMakeLists.txt with NM, OUTPUT and OBJECTS (the on-demand libraries' object files, joined by "|").
string(REPLACE "|" ";" objects "${OBJECTS}")
set(names "")
foreach(object IN LISTS objects)
    execute_process(COMMAND "${NM}" --undefined-only --format=posix "${object}" OUTPUT_VARIABLE listing
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${object}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    foreach(line IN LISTS lines)
        # One "name U" line per undefined symbol; the namespace oravela mangles as "7oravela".
        if(line MATCHES "^([^ ]*7oravela[^ ]*) U")
            list(APPEND names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)

set(script "{\n  global:\n    oravelaAppMain;\n")
foreach(name IN LISTS names)
    string(APPEND script "    ${name};\n")
endforeach()
string(APPEND script "  local:\n    *;\n};\n")
file(WRITE "${OUTPUT}" "${script}")
