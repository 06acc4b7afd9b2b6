#include "PresetManagerController.h"

PresetManagerController::PresetManagerController (PresetStore& presetStore, PresetDataProvider& provider,
                                                  const PMRevealButton::Style& stripStyle)
    : store (presetStore),
      dataProvider (provider),
      fileChooser (std::make_unique<PresetFileChooser>()),
      view (presetStore, provider.getPresetManagerHost(), *this)
{
    view.getRevealButton().setStyle (stripStyle);

    // Another instance may have changed the preset files while this one had no window to hear
    // of it; a window opens on what is on disk now.
    rescan();
}

PresetManagerController::~PresetManagerController() = default;

void PresetManagerController::setFileChooser (std::unique_ptr<PresetFileChooser> chooser)
{
    if (chooser != nullptr)
        fileChooser = std::move (chooser);
}

//==============================================================================
bool PresetManagerController::applyPresetFileData (const juce::MemoryBlock& fileData)
{
    const auto payload = store.unpackPresetData (fileData.getData(), fileData.getSize());
    return payload.has_value() && dataProvider.applyPresetData (payload->getData(), payload->getSize());
}

bool PresetManagerController::loadPreset (int categoryIndex, int itemIndex)
{
    const auto data = store.readPresetFile (categoryIndex, itemIndex);

    if (data == nullptr || ! applyPresetFileData (*data))
        return false;

    const auto& category = store.getCategories()[(size_t) categoryIndex];
    dataProvider.presetLoaded (category.displayName.hashCode(), category.items[(size_t) itemIndex].name.hashCode());
    return true;
}

std::unique_ptr<juce::MemoryBlock> PresetManagerController::createPresetData()
{
    return dataProvider.createPresetData();
}

//==============================================================================
void PresetManagerController::importPreset()
{
    fileChooser->chooseFileToOpen ("Import Preset", "*." + store.fileExtension, [this] (const juce::File& file)
    {
        importFile (file);
    });
}

void PresetManagerController::importFile (const juce::File& file)
{
    // Anything much larger than a preset is refused before it is read: choosing a film by mistake
    // must not load it into memory.
    if (! file.existsAsFile() || file.getSize() > largestImportSize)
        return;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || ! applyPresetFileData (data))
        return;

    store.setCurrentPresetInvalid (PresetStore::makeDisplayName (file.getFileName(), true));
    view.showCurrentPreset (store.getCurrentPreset());
}

void PresetManagerController::exportPreset()
{
    const auto blob = dataProvider.createPresetData();

    if (blob == nullptr)
        return;

    // What is exported is the sound at the moment Export was pressed.
    auto fileData = store.createPresetFileData (blob->getData(), blob->getSize());

    fileChooser->chooseFileToSave ("Export Preset", "*." + store.fileExtension, [this, fileData] (const juce::File& file)
    {
        exportTo (file, fileData);
    });
}

void PresetManagerController::exportTo (juce::File file, const juce::MemoryBlock& fileData)
{
    if (file == juce::File() || file.isDirectory())
        return;

    // Only files with the extension are listed and offered for import.
    if (! file.hasFileExtension (store.fileExtension))
        file = file.getSiblingFile (file.getFileName() + "." + store.fileExtension);

    // Written beside the target and then moved over it, so a failed write leaves an older file
    // of that name intact.
    if (! file.replaceWithData (fileData.getData(), fileData.getSize()))
        return;

    // Exported into the user folders, the file is a new user preset for this instance and the
    // others alike.
    if (file.isAChildOf (store.getUserRoot()))
    {
        rescan();
        presetFilesChanged();
    }
}

void PresetManagerController::deletePreset (int categoryIndex, int itemIndex)
{
    const auto& categories = store.getCategories();

    if (categoryIndex < 0 || categoryIndex >= (int) categories.size())
        return;

    const auto& items = categories[(size_t) categoryIndex].items;

    if (itemIndex < 0 || itemIndex >= (int) items.size())
        return;

    const auto item = items[(size_t) itemIndex];

    // The view offers deletion only for presets directly in "User Presets"; nothing else is
    // deleted, whoever asks.
    if (! item.isUser || item.file.getParentDirectory() != store.getUserRoot())
        return;

    if (! item.file.deleteFile())
        return;

    const auto current = store.getCurrentPreset();
    store.listCategory (categoryIndex, false);

    // The deleted preset cannot stay current: Save would write it back, and its row index now
    // belongs to another preset.
    if (current.valid && current.file == item.file)
        store.setCurrentPresetInvalid (current.name);

    view.showCategory (categoryIndex);
    observer.notifyOthers (PresetChangeObserver::presetsChanged);
}

void PresetManagerController::presetFilesChanged()
{
    // This instance's own lists are already up to date; the others rescan theirs.
    observer.notifyOthers (PresetChangeObserver::presetsChanged);
}

//==============================================================================
void PresetManagerController::refreshPresetView()
{
    view.showCategory (store.getCurrentPreset().categoryIndex);
}

void PresetManagerController::presetMessageReceived (const juce::String& text)
{
    handlePresetMessage (text);
}

void PresetManagerController::rescan()
{
    const auto previous = store.getCurrentPreset();
    juce::String categoryName;

    if (previous.valid && previous.categoryIndex >= 0 && previous.categoryIndex < (int) store.getCategories().size())
        categoryName = store.getCategories()[(size_t) previous.categoryIndex].displayName;

    store.refresh();

    // The same file first: two user folders may share a shown name ("Unknown name"), and rows
    // move when presets are added or deleted before the current one.
    bool found = false;

    if (previous.valid)
    {
        const auto& categories = store.getCategories();

        for (int category = 0; category < (int) categories.size() && ! found; ++category)
            for (const auto& item : categories[(size_t) category].items)
                if (item.file == previous.file)
                    found = store.selectPreset (category, item.itemIndex);
    }

    if (! found)
        store.findPreset (categoryName, previous.name);

    // A preset that is no longer there stays shown, by name, as not current.
    if (! store.getCurrentPreset().valid)
        store.setCurrentPresetInvalid (previous.name);

    view.refillLists();
}

void PresetManagerController::handlePresetMessage (const juce::String& text)
{
    if (text == "p")
    {
        rescan();
        return;
    }

    if (text == "r")
    {
        const int root = (int) store.getCategories().size() - 1;
        store.listCategory (root, false);
        view.showCategory (root);
        return;
    }

    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, text))
        return;

    const auto data = decoded.getMemoryBlock();

    if (! applyPresetFileData (data))
        return;

    store.setCurrentPresetInvalid ("** Imported **");
    view.showCurrentPreset (store.getCurrentPreset());
}
