# The Debian packages (`make package`, or cpack in a build folder), one per install component:
#   vextor-cli    the command line, its manual page and completion; no Qt, no FFmpeg
#   vextor-video  the plugin through which both programs read videos (FFmpeg libraries)
#   vextor        the windows, kinetra, murrel and the desktop: entries, icons, file types,
#                 thumbnailer, AppStream metainfo
# Their libraries are found by dpkg-shlibdeps; the version is the one the programs print.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli video)
if(VEXTOR_GUI)
  list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()
set(CPACK_PACKAGE_NAME vextor)
set(CPACK_PACKAGE_VERSION "${VEXTOR_VERSION_TEXT}")
set(CPACK_PACKAGE_VENDOR "The Vextor developers")
set(CPACK_PACKAGE_CONTACT "The Vextor developers <vextor@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plugin is a private module, not a library others link: no shlibs file, no ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(vextor_what "It converts PC pictures (BMP, PNG, JPEG, GIF, IFF/ILBM) and videos into
screens of 8-bit computers: the ZX Spectrum with its multicolour, Timex
hi-res, Pentagon and Gigascreen relatives, and the SAM Coupé, by one of
many dithering and attribute-colour modes or by best-quality modes that
choose each cell's colours by the least perceptual difference. Screens are
saved as raw screen files, compressed self-extracting Z80 code, TAP/TZX
tapes or PC pictures.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME vextor-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_CLI_DESCRIPTION "convert pictures into ZX Spectrum and SAM Coupé screens (command line)
${vextor_what}
.
This package holds vextor-cli, which converts, views and re-saves screen
files, converts many pictures at once and draws galleries of every mode,
without a window; it suits scripts, servers and cluster nodes.")
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS vextor-video)

set(CPACK_DEBIAN_VIDEO_PACKAGE_NAME vextor-video)
set(CPACK_DEBIAN_VIDEO_PACKAGE_SECTION video)
set(CPACK_COMPONENT_VIDEO_DESCRIPTION "video input for the Vextor screen converter
${vextor_what}
.
This package holds the plugin through which vextor-cli and vextor read
videos (MP4, WebM, MKV, animated GIF, compressed AVI) with the FFmpeg
libraries. Without it only uncompressed AVI files are read.")
set(CPACK_DEBIAN_VIDEO_PACKAGE_ENHANCES "vextor-cli, vextor")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME vextor)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION "convert pictures into ZX Spectrum and SAM Coupé screens
${vextor_what}
.
This package holds the converter window with its screen viewer, screen
editor and SAM palette editor, the two tools kinetra and murrel for
numbered series of screens, and the desktop integration: menu entries,
screen file types and their thumbnails.")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "vextor-cli (= ${VEXTOR_VERSION_TEXT})")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "vextor-video, shared-mime-info, hicolor-icon-theme")
include(CPack)
