# The hardening that Debian gives the programs it packages. It is on in the builds that are played and packaged, those
# without the tests (as ./play makes them); a developer's build leaves it off and so shares its compiled objects with
# the other checkouts. The sanitizers bring checks of their own, and fortified functions need the optimiser.
if(BLORVY_TESTS OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(hardening OFF)
else()
    set(hardening ON)
endif()
option(BLORVY_HARDENING "Build with the distribution's hardening flags" ${hardening})
if(BLORVY_HARDENING)
    add_compile_definitions(_FORTIFY_SOURCE=2)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        add_compile_options(-fcf-protection)
    endif()
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
