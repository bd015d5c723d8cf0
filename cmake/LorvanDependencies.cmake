find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Svg Qml Multimedia DBus Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(ICAL REQUIRED IMPORTED_TARGET libical)
find_package(CURL REQUIRED)
find_package(GTest)

# Firebird 3 client: the OO API lives in firebird/Interface.h and libfbclient.
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::Client UNKNOWN IMPORTED)
set_target_properties(Firebird::Client PROPERTIES
    IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

# Where the Debian packages keep the engine's files that our private Firebird root needs.
set(FIREBIRD_SYSTEM_ROOT /usr/lib/x86_64-linux-gnu/firebird/3.0 CACHE PATH "Firebird 3 installation root")
set(FIREBIRD_SECURITY_SQL /usr/share/firebird/3.0/security.sql CACHE FILEPATH "SQL that builds a security database")
