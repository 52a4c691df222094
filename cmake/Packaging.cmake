# The Debian package: cpack -G DEB in a Release build gives
# nuvelka_<version>_<arch>.deb with the layout of cmake --install --prefix /usr.
set(NUVELKA_PACKAGE_MAINTAINER "Nuvelka Project <packaging@nuvelka.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME "nuvelka")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Nuvelka Project")
set(CPACK_PACKAGE_CONTACT "${NUVELKA_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Only the component Runtime: the portable marker and the initial setting.ini
# (component Portable) belong to an install of one's own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Runtime;/")
set(CPACK_STRIP_FILES ON)
# Stripping keeps the compilers' .comment notes; Debian's own packages drop them.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripComments.cmake")
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUVELKA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NUVELKA_HOMEPAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libxml2 reads saved pages and is loaded only when the first one is read,
# so the library check cannot see it either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxml2 (>= 2.7.4)")
# The chime is played through libcanberra, loaded only when first needed, so
# the library check cannot see it; the windows need a Japanese font; a Wayland
# session needs Qt's Wayland platform, and the standard dialogs their
# Japanese translation; the help page and the read-me open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-ipafont-gothic | fonts-noto-cjk, libcanberra0, sound-theme-freedesktop, qt6-wayland, qt6-translations-l10n, xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check New Year postcard lottery numbers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nuvelka checks the lottery numbers of Japanese New Year postcards
against the announced winning numbers of each prize grade: one postcard
at a time, or a whole list of names and postcard numbers at once with a
tally per grade and a results file. The windows are in Japanese.

The nuvelka-check command applies the same rules from a terminal.")
# Directories that the package shares with the system keep the system's modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
