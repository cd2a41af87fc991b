# The Windows build (cmake/windows-toolchain.cmake): SDL's entry point is
# left out. Its pkg-config flags rename every `main` to SDL_main and link
# SDL2main's WinMain, which would need each program's main declared SDL's
# way; mingw-w64 starts a GUI program at `main` as it is.
get_target_property(sdl_options PkgConfig::LUMO_SDL2 INTERFACE_COMPILE_OPTIONS)
list(REMOVE_ITEM sdl_options -Dmain=SDL_main)
set_target_properties(PkgConfig::LUMO_SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${sdl_options}")
get_target_property(sdl_libraries PkgConfig::LUMO_SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER sdl_libraries EXCLUDE REGEX "SDL2main")
set_target_properties(PkgConfig::LUMO_SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES "${sdl_libraries}")
target_compile_definitions(PkgConfig::LUMO_SDL2 INTERFACE SDL_MAIN_HANDLED)

# The C and C++ runtimes go inside each program (-static), so SDL2.dll,
# whose import library is all the cross build's SDL2 has, is the one DLL
# to ship beside them.
add_link_options(-static)

# Every program beside SDL2.dll and the assets, where Windows finds them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
