# The Debian package, made by cpack -G DEB (scripts/package.sh) from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesto5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KESTO5_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analyser of the draws of a daily lottery game")
# cpack puts the summary first and indents these lines, a blank one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kesto 5 Analyzer shows the draws of the Corvessa 'Kesto 5' daily lottery
game, five numbers from 1 to 39 and a bonus number, in eleven views:
frequencies over a span of draws, regression trends, numbers drawn together,
overdue ratings, patterns, skipping habits, cumulative charts, trend graphs
and a generator of random picks. It carries a built-in archive of 529 draws
and keeps the draws the user enters or corrects.

The analyses can also be printed as tables or JSON, and the views drawn into
PNG files, from the command line without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from dpkg-shlibdeps. No library scan finds what is opened by name:
# the font files the window and the pictures are drawn with, and Qt's platform plugin
# for X11 (Qt's own package only recommends it). Qt's Wayland platform makes the window
# native on a Wayland desktop; without it the window runs there through Xwayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/drop_ldconfig.cmake)
include(CPack)
