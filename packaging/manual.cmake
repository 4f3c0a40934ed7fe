# Writes a gzipped manual page from a program's --help: cmake -DPROGRAM=... -DNAME=... -DSECTION=... -DSUMMARY=...
# -DVERSION=... [-DSUBCOMMANDS=a,b] [-DSEE=...] -DOUT=... -P manual.cmake
function(help_of result)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed
                    ERROR_VARIABLE help)
    if(failed)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed: ${help}")
    endif()
    # The program's own path stands where the page should show its name.
    string(REGEX REPLACE "Usage: [^ \n]*/" "Usage: " help "${help}")
    string(REPLACE "\\" "\\e" help "${help}")
    string(REPLACE "-" "\\-" help "${help}")
    string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "\n${help}")
    string(REGEX REPLACE "^\n" "" help "${help}")
    string(REGEX REPLACE "\n+$" "" help "${help}")
    set(${result} "${help}" PARENT_SCOPE)
endfunction()

string(TOUPPER ${NAME} title)
string(REPLACE "-" "\\-" shownName ${NAME})
help_of(help)
set(page ".TH ${title} ${SECTION} \"\" \"Blorvy Puxes ${VERSION}\"\n.SH NAME\n${shownName} \\- ${SUMMARY}\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${help}\n.fi\n")
string(REPLACE "," ";" SUBCOMMANDS "${SUBCOMMANDS}")
foreach(command IN LISTS SUBCOMMANDS)
    help_of(help ${command})
    string(REPLACE "-" "\\-" shownCommand ${command})
    string(APPEND page ".SS ${shownCommand}\n.nf\n${help}\n.fi\n")
endforeach()
# Where each program keeps what it reads and writes, and what in its environment it heeds.
set(dataFolder ".TP\n.I ~/.local/share/blorvy\nThe data folder, or \\fI$XDG_DATA_HOME/blorvy\\fR when that is set; \\fB\\-\\-data\\fR names \
another. It holds \\fIaccounts.db\\fR (the accounts and each child's progress, for the game's own server), the copy \
of the last child's work that waits for the server, the recordings kept, and \\fIpreferences.json\\fR. Copy the \
folder to back it up.\n")
set(preferences ".TP\n.I ~/.local/share/blorvy/preferences.json\nThe computer's settings for the game. Its \
\\fBserverurl\\fR names the account server to sign in to, where \\fB\\-\\-server\\fR is not given.\n")
set(classServer ".TP\n.I ~/.config/blorvy/server\n.TQ\n.I /etc/xdg/blorvy/server\nThe address of a class's \
server, such as https://teacher\\-pc:8443, on the first line that is not empty or a comment: for this user, or for \
everybody on the computer. The folders are \\fI$XDG_CONFIG_HOME\\fR and those of \\fI$XDG_CONFIG_DIRS\\fR when \
these are set.\n")
set(content ".TP\n.I /usr/share/blorvy/content\nThe game's pictures, voices and lessons.\n")
set(dataVariables ".TP\n.B XDG_DATA_HOME\n.TQ\n.B HOME\nWhere the data folder lies.\n")
if(NAME STREQUAL "blorvy")
    set(files "${dataFolder}${preferences}${content}")
    set(variables "${dataVariables}.TP\n.B BLORVY_CONTENT\nAnother folder of content, such as one baked by a \
build.\n.TP\n.B BLORVY_VERBOSE\nWhen set, everything that the game does is told on standard error.\n.TP\n\
.B BLORVY_NO_ERROR_WINDOW\nWhen set, why the game could not start is told on standard error only. Otherwise, \
started with no terminal, as from a desktop, it is also shown in a window.\n.TP\n\
.B DISPLAY\n.TQ\n.B WAYLAND_DISPLAY\nThe display to open.\n")
elseif(NAME STREQUAL "blorvy-start")
    set(files "${dataFolder}${preferences}${classServer}")
    set(variables "${dataVariables}.TP\n.B XDG_CONFIG_HOME\n.TQ\n.B XDG_CONFIG_DIRS\nWhere the address of a \
class's server is looked for.\n")
else()
    set(files "${dataFolder}")
    set(variables "${dataVariables}")
endif()
string(APPEND page ".SH FILES\n${files}.SH ENVIRONMENT\n${variables}")
if(SEE)
    string(REPLACE "-" "\\-" SEE "${SEE}")
    string(APPEND page ".SH SEE ALSO\n${SEE}\n")
endif()

get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
string(REGEX REPLACE "\\.gz$" "" plain ${OUT})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9nf ${plain} COMMAND_ERROR_IS_FATAL ANY)
