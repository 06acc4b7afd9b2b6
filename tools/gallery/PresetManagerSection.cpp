// Gallery section: the preset manager open over the window, with the factory library and a few
// user presets: the lists with a user preset chosen, the save-as box, the delete question, and
// the preset strip with the manager closed.
//
// With VALMORA_PRESET_MANAGER_PICTURES set to a folder, each of the four scenes is also written
// there on its own, at 1x and 2x (scripts/preset-manager-pictures.sh).

#include "Gallery.h"
#include "PresetManagerController.h"
#include "ValmoraAudioProcessor.h"

#include <cstdlib>

namespace
{
void setEnvironment (const char* name, const juce::String& value)
{
   #if JUCE_WINDOWS
    _putenv_s (name, value.toRawUTF8());
   #else
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
   #endif
}

/** The generated factory library: named by the environment, or beside the gallery in the build
    tree (build/tools/gallery/ -> build/Factory Presets). */
juce::File factoryLibrary()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("VALMORA_FACTORY_PRESETS_DIR", {});

    if (named.isNotEmpty())
        return juce::File (named);

    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory().getParentDirectory().getParentDirectory().getChildFile ("Factory Presets");
}

/** One window-sized scene: the window's backdrop and preset strip plate, the strip, and the
    manager as an instance would show it. */
class Scene : public juce::Component,
              public PresetManagerController::PresetDataProvider
{
public:
    explicit Scene (GalleryContext& context)
        : window (context.image ("Fond.png")),
          plate (context.image ("globalpresets.png"))
    {
        setSize (1024, 412);

        PMRevealButton::Style style;
        const char* states[] = { "def", "down", "off" };

        for (int state = 0; state < 3; ++state)
        {
            style.previousImages[state] = context.image (juce::String ("btn_preset_left_") + states[state] + ".png");
            style.nextImages[state] = context.image (juce::String ("btn_preset_right_") + states[state] + ".png");
        }

        style.font = context.font (AssetFonts::overpassRegular, 14.0f);

        controller = std::make_unique<PresetManagerController> (processor.getPresetStore(), *this, style);
        auto& view = controller->getView();
        view.setBounds (PresetManagerView::defaultBounds());
        view.getRevealButton().setBounds (25, 158, 195, 32);
        addAndMakeVisible (view.getRevealButton());
    }

    ~Scene() override { controller.reset(); }

    std::unique_ptr<juce::MemoryBlock> createPresetData() override
    {
        auto block = std::make_unique<juce::MemoryBlock>();
        processor.saveState (*block, true);
        return block;
    }

    bool applyPresetData (const void* data, size_t size) override { return processor.loadState (data, (int) size, true); }
    juce::Component& getPresetManagerHost() override { return *this; }

    /** Loads the user preset of this name and opens the manager on it. */
    void openOnUserPreset (const juce::String& name)
    {
        auto& store = processor.getPresetStore();
        const int root = (int) store.getCategories().size() - 1;
        const auto& items = store.getCategories()[(size_t) root].items;

        for (const auto& item : items)
        {
            if (item.name != name)
                continue;

            const auto data = store.readPresetFile (root, item.itemIndex);

            if (const auto payload = data != nullptr ? store.unpackPresetData (data->getData(), data->getSize()) : std::nullopt)
                processor.loadState (payload->getData(), (int) payload->getSize(), true);

            store.selectPreset (root, item.itemIndex);
        }

        controller->refreshPresetView();
        controller->getView().openManager();
    }

    PresetManagerView& view() { return controller->getView(); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1d2634));

        if (window.isValid())
            g.drawImage (window, getLocalBounds().toFloat());

        if (plate.isValid())
            g.drawImage (plate, { 33.0f, 165.0f, 179.0f, 18.0f });
    }

private:
    juce::Image window, plate;
    ValmoraAudioProcessor processor;
    std::unique_ptr<PresetManagerController> controller;
};

/** The scenes, on a data root of their own that is removed with them. */
class Scenes : public juce::Component
{
public:
    explicit Scenes (GalleryContext& context)
        : root (juce::File::createTempFile ("valmora-gallery-presets"))
    {
        // Every folder the processors touch lies below this root, never in a real user's folders.
        const auto previousRoot = juce::SystemStats::getEnvironmentVariable (DataFolders::rootOverrideVariable, {});
        setEnvironment (DataFolders::rootOverrideVariable, root.getFullPathName());

        factoryLibrary().copyDirectoryTo (root.getChildFile ("common/Tarnwick/Valmora/Factory Presets"));
        writeUserPresets();

        for (int index = 0; index < 4; ++index)
            scenes.add (std::make_unique<Scene> (context));

        setEnvironment (DataFolders::rootOverrideVariable, previousRoot);

        scenes[0]->openOnUserPreset ("Late Night Mix");

        scenes[1]->openOnUserPreset ("Late Night Mix");
        scenes[1]->view().getTopBar().getSaveAsButton().click();
        scenes[1]->view().getSaveAsBox().getNameField().setText ("Late Night Mix (louder)", false);
        scenes[1]->view().getSaveAsBox().updateButtons();

        scenes[2]->openOnUserPreset ("Late Night Mix");

        for (int row = 0; row < scenes[2]->view().getPresetList().getNumRows(); ++row)
            if (auto* item = scenes[2]->view().getPresetList().getRow (row); item->getText() == "Vocal Lift")
                item->getDeleteButton()->click();

        // The strip alone, as the window shows it while the manager is closed.
        scenes[3]->openOnUserPreset ("Late Night Mix");
        scenes[3]->view().closeManager();

        int y = 0;

        for (auto* scene : scenes)
        {
            scene->setTopLeftPosition (0, y);
            addAndMakeVisible (scene);
            y += scene->getHeight() + 24;
        }

        setSize (1024, y - 24);
    }

    ~Scenes() override
    {
        scenes.clear();
        root.deleteRecursively();
    }

    /** Writes each scene as its own PNG at 1x and 2x. */
    void writePictures (const juce::File& folder)
    {
        const char* names[] = { "lists", "save-as", "delete", "strip" };
        folder.createDirectory();

        for (int index = 0; index < scenes.size(); ++index)
        {
            for (const auto scale : { 1, 2 })
            {
                const auto image = scenes[index]->createComponentSnapshot (scenes[index]->getLocalBounds(), true, (float) scale);
                const auto file = folder.getChildFile (juce::String ("preset-manager-") + names[index] + (scale == 2 ? "@2x" : "") + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);

                if (out.openedOk())
                    juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }
    }

private:
    void writeUserPresets()
    {
        struct UserPreset { const char* name; int parameter; float value; int module, style; };
        const UserPreset presets[] = {
            { "Acoustic Room", 18, 0.6f, 4, 1 },
            { "Bus Glue", 12, 0.55f, 1, 1 },
            { "Club Night", 13, 0.7f, 2, 2 },
            { "Demo Bounce", 0, 0.6f, 5, 1 },
            { "Podcast Voice", 12, 0.7f, 2, 5 },
            { "Streaming -14", 1, 0.45f, 5, 2 },
            { "Late Night Mix", 17, 0.35f, 3, 2 },
            { "Radio Edit", 0, 0.75f, 2, 3 },
            { "Vocal Lift", 19, 0.62f, 4, 1 },
            { "Wide Chorus", 17, 0.8f, 3, 3 },
        };

        const auto folder = root.getChildFile ("user/Tarnwick/Valmora/User Presets");
        folder.createDirectory();
        ValmoraAudioProcessor source;

        for (const auto& preset : presets)
        {
            source.getParameters()[(size_t) preset.parameter]->setValueNotifyingHost (preset.value);
            source.setModuleStyle (preset.module, preset.style);
            juce::MemoryBlock blob;
            source.saveState (blob, true);
            const auto data = source.getPresetStore().createPresetFileData (blob.getData(), blob.getSize());
            folder.getChildFile (juce::String (preset.name) + ".valmora").replaceWithData (data.getData(), data.getSize());
        }
    }

    juce::File root;
    juce::OwnedArray<Scene> scenes;
};

GallerySection::Registration section { "Preset manager: lists with a user preset, save as, delete question, the strip", 90, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    auto built = std::make_unique<Scenes> (context);
    const auto bounds = built->getLocalBounds();
    auto& scenes = page->own (std::move (built), bounds);

    const auto pictures = juce::SystemStats::getEnvironmentVariable ("VALMORA_PRESET_MANAGER_PICTURES", {});

    if (pictures.isNotEmpty())
        scenes.writePictures (juce::File::getCurrentWorkingDirectory().getChildFile (pictures));

    page->setSize (scenes.getWidth(), scenes.getHeight());
    return page;
} };
} // namespace
