# The Windows program folder: Qt's DLLs and the plugins the program loads
# beside the executables, in the build folder (so that bin/nuvelka.exe starts
# from there) and in what is installed. cpack makes
#   Nuvelka-<version>-win64.exe  the installer (NSIS): Program Files, Start menu,
#                                an uninstaller that leaves the user's files
#   Nuvelka-<version>-win64.zip  the portable folder, marked portable
set(NUVELKA_QT_DLLS Qt6::Core Qt6::Gui Qt6::Widgets)
# folder=target of each plugin; PNG is read by Qt Gui itself.
set(NUVELKA_QT_PLUGINS platforms=Qt6::QWindowsIntegrationPlugin styles=Qt6::QWindowsVistaStylePlugin)

set(copy_commands)
foreach(dll IN LISTS NUVELKA_QT_DLLS)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${dll}>" "${NUVELKA_PROGRAM_DIR}")
  install(FILES "$<TARGET_FILE:${dll}>" DESTINATION "${NUVELKA_INSTALL_PROGRAM_DIR}")
endforeach()
foreach(plugin IN LISTS NUVELKA_QT_PLUGINS)
  string(REPLACE "=" ";" plugin "${plugin}")
  list(GET plugin 0 folder)
  list(GET plugin 1 target)
  list(APPEND copy_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NUVELKA_PROGRAM_DIR}/${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>" "${NUVELKA_PROGRAM_DIR}/${folder}")
  install(FILES "$<TARGET_FILE:${target}>" DESTINATION "${NUVELKA_INSTALL_PROGRAM_DIR}/${folder}")
endforeach()
add_custom_target(nuvelka_qt_files ALL ${copy_commands} VERBATIM)
install(FILES ${NUVELKA_RUNTIME_DLLS} DESTINATION "${NUVELKA_INSTALL_PROGRAM_DIR}")

# What makes the zip's folder portable; the installer leaves it out, so the
# installed program keeps settings and sets in the user's %APPDATA%.
install(FILES "${PROJECT_SOURCE_DIR}/data/portable" DESTINATION "${NUVELKA_INSTALL_PROGRAM_DIR}"
  COMPONENT WindowsPortable EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/data/initial-setting.ini" DESTINATION "${NUVELKA_INSTALL_PROGRAM_DIR}"
  RENAME setting.ini COMPONENT WindowsPortable EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME "Nuvelka")
set(CPACK_PACKAGE_VENDOR "Nuvelka Project")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "お年玉付年賀はがきの当選番号チェッカー")
set(CPACK_PACKAGE_FILE_NAME "Nuvelka-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Nuvelka")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Nuvelka")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# The Start menu entry: nuvelka.exe, named Nuvelka.
set(CPACK_PACKAGE_EXECUTABLES "nuvelka;Nuvelka")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "NSIS;ZIP")

set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# NSIS's default stub is 32-bit; the program is 64-bit, and so is the
# Windows it is for.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME "Nuvelka")
set(CPACK_NSIS_DISPLAY_NAME "Nuvelka")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/windows/nuvelka.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/windows/nuvelka.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "nuvelka.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${NUVELKA_HOMEPAGE}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# Each generator packs its own components: the installer the program, the zip
# the program and the portable marker.
set(NUVELKA_PACKAGE_BUILD_DIR "${CMAKE_BINARY_DIR}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/WindowsPackageConfig.cmake.in"
  "${CMAKE_BINARY_DIR}/WindowsPackageConfig.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/WindowsPackageConfig.cmake")
include(CPack)
