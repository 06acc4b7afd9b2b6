# The window: the widget kit, the preset manager view and the editor with its controls, each a
# static library in its own folder (widgets/ may use assets/; presetmanager/ may use assets/,
# core/ and widgets/; editor/ may use all of them).

function(valmora_gui_library target folder)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        # Headers only, so far.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/${folder})
        target_link_libraries(${target} INTERFACE ${ARGN})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/${folder})
    target_link_libraries(${target} PUBLIC ${ARGN})
    set_target_properties(${target} PROPERTIES
        LINKER_LANGUAGE CXX
        VISIBILITY_INLINES_HIDDEN TRUE
        CXX_VISIBILITY_PRESET hidden)
endfunction()

valmora_gui_library(valmora_widgets widgets valmora_assets)
valmora_gui_library(valmora_presetmanager presetmanager valmora_widgets valmora_assets valmora_core)
valmora_gui_library(valmora_editor editor valmora_presetmanager valmora_widgets valmora_assets valmora_core)

# The preset manager's embedded artwork and fonts (rendered and packed by cmake/Artwork.cmake).
if(TARGET valmora_presetmanager_resources)
    get_target_property(presetmanager_type valmora_presetmanager TYPE)
    if(presetmanager_type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(valmora_presetmanager INTERFACE valmora_presetmanager_resources)
    else()
        target_link_libraries(valmora_presetmanager PUBLIC valmora_presetmanager_resources)
    endif()
endif()

# The window shows the product's version.
target_compile_definitions(valmora_editor PRIVATE VALMORA_VERSION_STRING="${PROJECT_VERSION}")

# The processor's createEditor builds the window, so the audio core and the window need each other:
# static libraries in a cycle, which the linker resolves by listing them more than once.
target_link_libraries(valmora_core PUBLIC valmora_editor)
set_target_properties(valmora_core PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/gallery ${CMAKE_BINARY_DIR}/tools/gallery)
