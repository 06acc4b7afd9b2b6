# The editor's assets: the archive reader library, the archive writer, and the archive itself
# (Assets.twa, packed at build time from the rendered artwork and the interface's two fonts), which
# is installed into the all-users data folder beside the factory presets.

file(GLOB VALMORA_ASSETS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.cpp)
add_library(valmora_assets STATIC ${VALMORA_ASSETS_SOURCES})
target_include_directories(valmora_assets PUBLIC ${PROJECT_SOURCE_DIR}/assets)
target_link_libraries(valmora_assets PUBLIC valmora_juce)

# Font bytes are checked with FreeType before JUCE's loader sees them.
if(CMAKE_SYSTEM_NAME MATCHES "Linux|BSD")
    pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
    target_link_libraries(valmora_assets PRIVATE PkgConfig::FREETYPE)
endif()
set_target_properties(valmora_assets PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    CXX_VISIBILITY_PRESET hidden)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/assetpack ${CMAKE_BINARY_DIR}/tools/assetpack)
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/contactsheet ${CMAKE_BINARY_DIR}/tools/contactsheet)

include(${PROJECT_SOURCE_DIR}/cmake/Artwork.cmake OPTIONAL RESULT_VARIABLE VALMORA_ARTWORK_INCLUDED)

set(VALMORA_ASSET_ARCHIVE "${CMAKE_BINARY_DIR}/appdata/Assets.twa" CACHE INTERNAL "The built asset archive")

if(VALMORA_ARTWORK_INCLUDED)
    set(archive_entries)
    set(archive_inputs)

    foreach(image IN LISTS VALMORA_ARCHIVE_IMAGES)
        get_filename_component(entry_name "${image}" NAME)
        list(APPEND archive_entries "${entry_name}=${image}")
        list(APPEND archive_inputs "${image}")
    endforeach()

    list(APPEND archive_entries
        "fonts/Overpass-regular.ttf=${VALMORA_FONT_OVERPASS_REGULAR}"
        "fonts/RobotoCondensed-Light.ttf=${VALMORA_FONT_ROBOTO_CONDENSED_LIGHT}")
    list(APPEND archive_inputs "${VALMORA_FONT_OVERPASS_REGULAR}" "${VALMORA_FONT_ROBOTO_CONDENSED_LIGHT}")

    add_custom_command(
        OUTPUT "${VALMORA_ASSET_ARCHIVE}"
        COMMAND valmora-assetpack "${VALMORA_ASSET_ARCHIVE}" ${archive_entries}
        DEPENDS valmora-assetpack ${archive_inputs}
        COMMENT "Packing the asset archive"
        VERBATIM)
    add_custom_target(asset_archive ALL DEPENDS "${VALMORA_ASSET_ARCHIVE}")

    install(FILES "${VALMORA_ASSET_ARCHIVE}" DESTINATION "${VALMORA_COMMON_DATA_DIR}/appdata")
endif()
