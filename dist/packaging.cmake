# The Debian packages (scripts/package.sh runs cpack): "vorlatch", the game, and
# "vorlatch-scores", the score server as a system service. Both are versioned by the project.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlatch)
set(CPACK_PACKAGE_VENDOR "Vorlatch developers")
set(CPACK_PACKAGE_CONTACT "${VORLATCH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_CUSTOM_INSTALL_VARIABLES "VORLATCH_PACKAGE_PREFIX=/usr")

# One package per group; the plain installation's launcher in bin/ stays out of them.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program games_launcher fonts server)
set(CPACK_COMPONENT_PROGRAM_GROUP game)
set(CPACK_COMPONENT_GAMES_LAUNCHER_GROUP game)
set(CPACK_COMPONENT_FONTS_GROUP game)
set(CPACK_COMPONENT_SERVER_GROUP scores)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE vorlatch)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLATCH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME vorlatch)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_GAME_DESCRIPTION
    "top-down car-combat racing game
Ride a motorbike up a generated road against a clock that is also your fuel
gauge, shoot your way past cars, trucks and police, and pick up money, fuel,
repairs, lives, shields and weapons. Each player's options, players and high
scores are kept in ~/.local/share/vorlatch.")

set(CPACK_DEBIAN_SCORES_PACKAGE_NAME vorlatch-scores)
set(CPACK_DEBIAN_SCORES_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SCORES_PACKAGE_DEPENDS "adduser, init-system-helpers (>= 1.54~)")
set(CPACK_DEBIAN_SCORES_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_SOURCE_DIR}/scores/postinst;${CMAKE_CURRENT_SOURCE_DIR}/scores/prerm;${CMAKE_CURRENT_SOURCE_DIR}/scores/postrm;${CMAKE_CURRENT_SOURCE_DIR}/scores/conffiles")
set(CPACK_DEBIAN_SCORES_DESCRIPTION
    "score server of the Vorlatch game
Answers the game's score submissions over HTTP and serves the world high-score
table as a web page and as JSON, storing the scores in SQLite or PostgreSQL.
.
The package runs it as a hardened systemd service on the loopback address;
its settings are in /etc/default/vorlatch-scores.")

include(CPack)
