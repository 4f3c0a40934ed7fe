# Run as a script by the build. The web engine links a speech synthesizer and its voices, which no lesson page uses;
# loaded, their tables of pointers are relocated in each of the browser's three processes, some 5 MB in each. This
# writes SOURCE: a function that does nothing, under the name of every function that those libraries offer, so that
# the browser program can be given one stand-in under all their names. FOLDER gets a link to STAND_IN for each name.
# Without such libraries SOURCE is empty, and FOLDER holds only the stand-in, which nothing asks for.
#
# Input: LIBRARY (the web engine), READELF, NM, SOURCE, FOLDER, STAND_IN (a file name in FOLDER).
execute_process(COMMAND ${READELF} --dynamic ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\[libflite[^]]*\\]" needed "${dynamic}")
get_filename_component(folderOfLibrary ${LIBRARY} DIRECTORY)

set(functions "")
file(GLOB old ${FOLDER}/libflite*)
if(old)
    file(REMOVE ${old})
endif()
file(MAKE_DIRECTORY ${FOLDER})
foreach(name IN LISTS needed)
    string(REGEX REPLACE "^\\[|\\]$" "" name "${name}")
    execute_process(COMMAND ${NM} --dynamic --defined-only ${folderOfLibrary}/${name} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-f]+ [TWi] [A-Za-z_][A-Za-z0-9_]*" found "${symbols}")
    foreach(line IN LISTS found)
        string(REGEX REPLACE "^.* " "" function "${line}")
        list(APPEND functions ${function})
    endforeach()
    file(CREATE_LINK ${STAND_IN} ${FOLDER}/${name} SYMBOLIC)
endforeach()
list(REMOVE_DUPLICATES functions)
list(SORT functions)

set(text "// Made by the build from the libraries that the web engine links for speech. Each says that it did nothing.\n")
# A library that names no other is taken for one linked wrongly; this one names the C library that it is made for.
string(APPEND text "#include <cstdlib>\n[[gnu::used]] static void (*const gMadeForTheCLibrary)(int) = std::exit;\n")
string(APPEND text "extern \"C\" {\n")
foreach(function IN LISTS functions)
    string(APPEND text "void* ${function}() { return nullptr; }\n")
endforeach()
string(APPEND text "}\n")
# Written only when it changes, so that an unchanged list builds nothing again.
if(EXISTS ${SOURCE})
    file(READ ${SOURCE} before)
endif()
if(NOT "${before}" STREQUAL "${text}")
    file(WRITE ${SOURCE} "${text}")
endif()
