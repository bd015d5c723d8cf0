# Script mode: copies the fixed content of install/ into the program folder.
# Settings files the user may have changed are copied only when missing; shipped layouts and
# sounds are refreshed when the source is newer. The database is never touched here.
file(MAKE_DIRECTORY ${PROGRAM_DIR}/IniFile ${PROGRAM_DIR}/VMData ${PROGRAM_DIR}/Raporlar
                    ${PROGRAM_DIR}/Firebird/intl ${PROGRAM_DIR}/Firebird/lock)

function(copy_if_missing src dst)
    if(NOT EXISTS ${dst})
        file(COPY_FILE ${src} ${dst})
    endif()
endfunction()

function(copy_if_newer src dst)
    if(NOT EXISTS ${dst} OR ${src} IS_NEWER_THAN ${dst})
        file(COPY_FILE ${src} ${dst})
    endif()
endfunction()

file(GLOB ini_files ${SOURCE_DIR}/install/IniFile/*)
foreach(f IN LISTS ini_files)
    get_filename_component(n ${f} NAME)
    copy_if_missing(${f} ${PROGRAM_DIR}/IniFile/${n})
endforeach()

file(GLOB report_files ${SOURCE_DIR}/install/Raporlar/*)
foreach(f IN LISTS report_files)
    get_filename_component(n ${f} NAME)
    copy_if_newer(${f} ${PROGRAM_DIR}/Raporlar/${n})
endforeach()

# The programs' own icons, for the desktop entries and the notifications.
file(MAKE_DIRECTORY ${PROGRAM_DIR}/icons)
file(GLOB icon_files ${SOURCE_DIR}/install/icons/*)
foreach(f IN LISTS icon_files)
    get_filename_component(n ${f} NAME)
    copy_if_newer(${f} ${PROGRAM_DIR}/icons/${n})
endforeach()

file(GLOB top_files LIST_DIRECTORIES false ${SOURCE_DIR}/install/*)
foreach(f IN LISTS top_files)
    get_filename_component(n ${f} NAME)
    copy_if_newer(${f} ${PROGRAM_DIR}/${n})
endforeach()

# The engine loads its character sets from the root it is pointed at; it needs real files there.
foreach(n libfbintl.so fbintl.conf)
    copy_if_newer(${FIREBIRD_SYSTEM_ROOT}/intl/${n} ${PROGRAM_DIR}/Firebird/intl/${n})
endforeach()
copy_if_newer(${FIREBIRD_SYSTEM_ROOT}/firebird.msg ${PROGRAM_DIR}/Firebird/firebird.msg)
copy_if_newer(${SOURCE_DIR}/install/Firebird/firebird.conf ${PROGRAM_DIR}/Firebird/firebird.conf)
copy_if_missing(${SOURCE_DIR}/install/Firebird/server.conf ${PROGRAM_DIR}/Firebird/server.conf)
