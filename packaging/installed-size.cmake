# Run by cpack once the package is made.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installed-size ${package} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
