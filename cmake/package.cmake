# The Debian package (`make package`, or cpack in a build folder): everything `cmake --install`
# puts under /usr, with the shared libraries it needs found by dpkg-shlibdeps. The version is
# the one the programs print.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vextor)
set(CPACK_PACKAGE_VERSION "${VEXTOR_VERSION_TEXT}")
set(CPACK_PACKAGE_VENDOR "The Vextor developers")
set(CPACK_PACKAGE_CONTACT "The Vextor developers <vextor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture converter for ZX Spectrum and SAM Coupé screens")
set(CPACK_PACKAGE_DESCRIPTION
  "Vextor turns PC pictures (BMP, PNG, JPEG, GIF, IFF/ILBM) and uncompressed AVI animations into
screens of 8-bit computers: the ZX Spectrum with its multicolour, Timex hi-res and Gigascreen
relatives, and the SAM Coupé. It comes with a screen viewer and editor, a command-line
converter (vextor-cli), a thumbnailer for screen files and two small tools for series of
screens (kinetra, murrel).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# They turn the installed MIME package, desktop entries and icons into the desktop's caches.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
