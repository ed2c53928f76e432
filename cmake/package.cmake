# `cpack` makes a Debian package of what cmake/install.cmake installs, under
# /usr: /usr/bin/quorest finds its content at /usr/share/quorest.
#   cpack --config build/ci/CPackConfig.cmake -B build/package
# scripts/check-package builds it, unpacks it into a clean folder and starts it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorest)
set(CPACK_PACKAGE_VENDOR "${QUOREST_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${QUOREST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUOREST_MAINTAINER}")
# Read back by scripts/check-package, which finds the installed files by it.
set(CPACK_QUOREST_APP_ID ${QUOREST_APP_ID})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm battle game for touch screens")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Your character, VS, sings three songs against three opponents: notes rise
along four lanes, and you tap the four arrow buttons while a note is in its
target. A shared health bar swings with every hit and miss; finish a song
to earn up to three stars and open the next level.")
# The libraries the program links (SDL2 and its image and font parts, the C++
# runtime) found by dpkg-shlibdeps; the fonts it draws its text with beside them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
include(CPack)
