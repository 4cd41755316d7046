# `make package`: a Debian package of everything `make install` installs, under /usr.
# Its library dependencies are read from the programs as linked (dpkg-shlibdeps, run on the
# two programs when cpack starts); the packages the programs open at run time without
# linking them are named here, and each package is named once.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvex-se)
set(CPACK_PACKAGE_VENDOR "The Kalvex SE developers")
set(CPACK_PACKAGE_CONTACT "The Kalvex SE developers <kalvex-se@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keypad financial calculator for the desktop")
# One line of the package's long description each, as Debian shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kalvex SE is a keypad financial calculator: its window is the picture of a\n"
  "calculator, a one-line display with small annunciators over 42 keys, to click\n"
  "or type. It offers chain arithmetic with parentheses, storage registers, time\n"
  "value of money with amortization, a cash-flow list with NPV and IRR,\n"
  "statistics, business percentages and interest conversion, exact to twelve\n"
  "significant digits.\n"
  "\n"
  "The package also holds kalvex-keys, which runs the same calculator from key\n"
  "names on the command line and prints its display, for scripts and tests.")
# Binaries as Debian ships them: without their debugging sections.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KALVEX_HOMEPAGE_URL})
# CPack's own scan would run `file` on each of the package's 1,300 files (the skins) to find
# the two programs, which takes over a minute; we know them, and ask dpkg-shlibdeps about
# them alone.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_depends.cmake)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package_depends.cmake CONTENT [=[
# Written by the build: appends the libraries the programs link to the package's Depends.
set(programs $<TARGET_FILE:kalvex-keys> $<$<TARGET_EXISTS:kalvex>:$<TARGET_FILE:kalvex>>)
set(work "${CPACK_PACKAGE_DIRECTORY}/_shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "Source: kalvex-se\n\nPackage: kalvex-se\nArchitecture: any\n")
set(arguments)
foreach(program IN LISTS programs)
  list(APPEND arguments "-e${program}")
endforeach()
execute_process(COMMAND dpkg-shlibdeps -O ${arguments} WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE found ERROR_VARIABLE said RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps could not name the programs' libraries: ${said}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
# Each package once: one found by the scan (with the version it needs) and named here too
# is kept as the scan has it.
set(depends)
set(named)
string(REPLACE "," ";" entries "${found}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
foreach(entry IN LISTS entries)
  string(STRIP "${entry}" entry)
  string(REGEX REPLACE "[ (].*" "" package "${entry}")
  # (list(FIND): CPack reads this file without the project's policies, IN_LIST among them.)
  list(FIND named "${package}" seen)
  if(entry STREQUAL "" OR NOT seen EQUAL -1)
    continue()
  endif()
  list(APPEND named "${package}")
  list(APPEND depends "${entry}")
endforeach()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
]=])
# The display font is found by name through fontconfig (Tahoma from Wine's fonts, DejaVu
# Sans for what it lacks). libpng, FreeType, Xlib, fontconfig and cairo are opened with
# dlopen when the picture, the window or a PDF needs them (platform/loaded_library.h), so
# the library scan cannot see them and they are named here. F1 hands the help page to the
# desktop's browser via xdg-open, and printing hands the PDF to CUPS's lp (cups-client),
# where the desktop has a print system.
# Our own SDL2 is linked in and opens the display's libraries when the window opens on it
# (scripts/build-sdl.sh), so the library scan does not see those either: X's are needed,
# Wayland's only for SDL_VIDEODRIVER=wayland.
set(KALVEX_PACKAGE_DEPENDS "fonts-wine, fonts-dejavu-core, libfontconfig1, libpng16-16, libfreetype6, libx11-6, libcairo2")
# Assistive technology: libdbus asks the session whether it is on, and GLib, ATK and the
# AT-SPI bridge publish the window to it when it is; all opened with dlopen, and the window
# works without them, so they are recommended.
set(KALVEX_PACKAGE_RECOMMENDS "xdg-utils, libdbus-1-3, libglib2.0-0, libatk1.0-0, libatk-bridge2.0-0")
set(KALVEX_PACKAGE_SUGGESTS "cups-client")
if(TARGET PkgConfig::OWN_SDL2)
  string(APPEND KALVEX_PACKAGE_DEPENDS ", libxext6")
  string(APPEND KALVEX_PACKAGE_RECOMMENDS
    ", libwayland-client0, libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0, libegl1, libgles2")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KALVEX_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${KALVEX_PACKAGE_RECOMMENDS}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${KALVEX_PACKAGE_SUGGESTS}")

include(CPack)
