# `cmake --install`: the static library, the public headers as they are, a
# CMake package (find_package(lumo CONFIG) gives lumo::lumo), a pkg-config
# file and the default font.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LUMO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/lumo)
set(LUMO_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(LUMO_INSTALL_ASSETDIR ${CMAKE_INSTALL_DATADIR}/lumo/assets)

install(TARGETS lumo EXPORT lumoTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/lumo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/font.png DESTINATION ${LUMO_INSTALL_ASSETDIR})

install(EXPORT lumoTargets NAMESPACE lumo:: DESTINATION ${LUMO_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/lumoConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/lumoConfig.cmake
  INSTALL_DESTINATION ${LUMO_INSTALL_CMAKEDIR}
  PATH_VARS LUMO_INSTALL_ASSETDIR)
# Before 1.0 a minor version may break the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/lumoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/lumoConfigVersion.cmake
  DESTINATION ${LUMO_INSTALL_CMAKEDIR})

# The .pc file finds the prefix from its own place, so the tree stays valid
# when installed with `cmake --install --prefix` somewhere else.
file(RELATIVE_PATH LUMO_PC_TO_PREFIX /prefix/${LUMO_INSTALL_PKGCONFIGDIR} /prefix)
string(REGEX REPLACE "/$" "" LUMO_PC_TO_PREFIX "${LUMO_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/lumo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lumo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumo.pc DESTINATION ${LUMO_INSTALL_PKGCONFIGDIR})

# The importer, where it is built: sheets and maps into what lumo loads.
if(TARGET lumo-import)
  install(TARGETS lumo-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
