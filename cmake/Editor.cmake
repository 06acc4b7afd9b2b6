# The window: the widget kit, the preset manager view and the editor with its controls, each a
# static library in its own folder (widgets/ may use assets/; presetmanager/ may use assets/,
# core/ and widgets/; editor/ may use all of them).

function(valmora_gui_library target folder)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/${folder})
    target_link_libraries(${target} PUBLIC ${ARGN})
    set_target_properties(${target} PROPERTIES
        LINKER_LANGUAGE CXX
        VISIBILITY_INLINES_HIDDEN TRUE
        CXX_VISIBILITY_PRESET hidden)
endfunction()

valmora_gui_library(valmora_widgets widgets valmora_assets)
