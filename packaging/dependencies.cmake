# Run by cpack. Its own search for libraries would start a program for each of the content's thirty thousand files.
set(scratch ${CPACK_BLORVY_BUILD}/_CPack_Packages/dependencies)
file(WRITE ${scratch}/debian/control "")
execute_process(
    COMMAND dpkg-shlibdeps -O ${CPACK_BLORVY_BUILD}/blorvy ${CPACK_BLORVY_BUILD}/blorvy-server ${CPACK_BLORVY_BUILD}/blorvy-web
    WORKING_DIRECTORY ${scratch} OUTPUT_VARIABLE libraries OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "shlibs:Depends=" "" libraries "${libraries}")
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${libraries}")
