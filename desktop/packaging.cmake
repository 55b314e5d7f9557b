# `make package`: a Debian package of the installed tree. Its dependencies are
# the libraries the programs link, found by dpkg-shlibdeps, plus the font the
# chart and the windows are drawn with, and named here too the HTTP server and
# QR code libraries of nettarin-class --collect and the workbook's library,
# which the programs load only when they write a workbook.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nettarin)
set(CPACK_PACKAGE_VENDOR Ombrelux)
set(CPACK_PACKAGE_CONTACT "Ombrelux <nettarin@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wine and food pairing chart for sommeliers")
set(CPACK_PACKAGE_DESCRIPTION
  "Score a wine on nine characteristics and a dish on eleven, from 0 to 10, and
Nettarin draws the pairing chart of the Italian sommeliers' method, redrawn on
every change. Wines and dishes are saved as small card files (.vvv, .aaa).
The window speaks Italian. Its evaluation window puts the chart into words:
for each sensation what the dish asks for and what the wine brings, an overall
verdict, a score out of 100 and warnings, and the dish's ideal wine on the
chart. nettarin-chart draws the same chart into a PNG, SVG or PDF file without
a window; nettarin-pair gives the same verdict as text or JSON and ranks
several wines against a dish. nettarin-class sums up a class's cards of one
wine or dish against the teacher's reference card, as text, JSON or CSV, and
with --collect serves the class a web page on the room's network where each
student sends a card from a phone and reads its correction.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6httpserver6, libqrencode4, libxlsxwriter4")
# The toolkit's own dialogs (the file dialogs) in Italian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
