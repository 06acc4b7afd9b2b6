// valmora-screenshots: loads the built Valmora VST3 the way a host does (JUCE's VST3 hosting),
// opens its editor in a window on the X display, streams the demo mix through it so the meters
// move, and writes PNGs of the window as the X server shows it: at the stored zoom of 100 % and
// 200 %, and with the preset manager opened by a real click on the preset strip.
//
//   valmora-screenshots OUTPUT_FOLDER [--plugin PATH] [--archive Assets.twa] [--presets FOLDER]
//
// The plug-in's data folders are rooted in a temporary folder (VALMORA_DATA_ROOT) holding the
// built archive and factory presets, so nothing of the user's own folders is read or written.

#include "DemoMix.h"
#include "TWGlobalSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <functional>
#include <vector>
#include <iostream>

#ifndef VALMORA_DEFAULT_PLUGIN_PATH
 #define VALMORA_DEFAULT_PLUGIN_PATH ""
#endif
#ifndef VALMORA_DEFAULT_ARCHIVE
 #define VALMORA_DEFAULT_ARCHIVE ""
#endif
#ifndef VALMORA_DEFAULT_FACTORY_PRESETS
 #define VALMORA_DEFAULT_FACTORY_PRESETS ""
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Our own connection to the X server: reads back the window's pixels and clicks into it as a
    user's pointer would (XTest), which reaches the plug-in's own window as real X events. */
class XDisplay
{
public:
    XDisplay() : display (XOpenDisplay (nullptr)) {}
    ~XDisplay() { if (display != nullptr) XCloseDisplay (display); }

    bool isOpen() const noexcept { return display != nullptr; }

    juce::Image capture (::Window window)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0)
            return {};

        auto* xImage = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
        if (xImage == nullptr)
            return {};

        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto value = XGetPixel (xImage, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value >> 16) & 0xff), (juce::uint8) ((value >> 8) & 0xff), (juce::uint8) (value & 0xff)));
            }

        XDestroyImage (xImage);
        return image;
    }

    /** A left click at a point of the window, in the window's pixels. */
    void click (::Window window, int x, int y)
    {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

private:
    Display* display;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A borderless desktop window holding the plug-in's editor, as a host's plug-in window does. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        setTopLeftPosition (40, 40);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void childBoundsChanged (juce::Component*) override { setSize (editor.getWidth(), editor.getHeight()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::AudioProcessorEditor& editor;
};

/** Streams the demo mix through the plug-in at real-time pace from the message loop, so the
    editor's timer sees the meters move, and runs a script of timed steps. */
class Director : private juce::Timer
{
public:
    struct Step
    {
        int delayMilliseconds;
        std::function<void()> action;
    };

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> mix;

    /** Runs the steps in order, each after its delay, then ends the message loop. */
    void start (std::vector<Step> newSteps)
    {
        steps = std::move (newSteps);
        nextStep = 0;
        stepDue = juce::Time::getMillisecondCounterHiRes() + steps.front().delayMilliseconds;
        audioClock = juce::Time::getMillisecondCounterHiRes();
        startTimer (5);
    }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        const auto blockMilliseconds = 1000.0 * blockSize / sampleRate;

        if (plugin == nullptr)
            audioClock = now;

        while (plugin != nullptr && audioClock + blockMilliseconds <= now)
        {
            processOneBlock();
            audioClock += blockMilliseconds;
        }

        if (now < stepDue)
            return;

        steps[nextStep++].action();

        if (nextStep >= steps.size())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }

        stepDue = juce::Time::getMillisecondCounterHiRes() + steps[nextStep].delayMilliseconds;
    }

    void processOneBlock()
    {
        if (position + blockSize > mix.getNumSamples())
            position = 0;

        juce::AudioBuffer<float> block (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, mix, channel, position, blockSize);

        juce::MidiBuffer midi;
        plugin->processBlock (block, midi);
        position += blockSize;
    }

    std::vector<Step> steps;
    size_t nextStep = 0;
    double stepDue = 0.0, audioClock = 0.0;
    int position = 0;
};

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    return nullptr;
}

int run (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].startsWith ("-"))
    {
        std::cerr << "usage: valmora-screenshots OUTPUT_FOLDER [--plugin PATH] [--archive Assets.twa] [--presets FOLDER]\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto outputFolder = cwd.getChildFile (arguments[0]);
    auto pluginPath = juce::String (VALMORA_DEFAULT_PLUGIN_PATH);
    auto archive = cwd.getChildFile (VALMORA_DEFAULT_ARCHIVE);
    auto factoryPresets = cwd.getChildFile (VALMORA_DEFAULT_FACTORY_PRESETS);

    for (int i = 1; i + 1 < arguments.size(); i += 2)
    {
        if (arguments[i] == "--plugin")        pluginPath = cwd.getChildFile (arguments[i + 1]).getFullPathName();
        else if (arguments[i] == "--archive")  archive = cwd.getChildFile (arguments[i + 1]);
        else if (arguments[i] == "--presets")  factoryPresets = cwd.getChildFile (arguments[i + 1]);
    }

    XDisplay x;
    if (! x.isOpen())
    {
        std::cerr << "valmora-screenshots: no X display (run it through scripts/headless.sh)\n";
        return 1;
    }

    // A data root of our own: the plug-in finds the archive and factory presets there and keeps
    // its settings file (the zoom) there.
    juce::TemporaryFile root;
    const auto common = root.getFile().getChildFile ("common/Tarnwick/Valmora");
    common.getChildFile ("appdata").createDirectory();
    archive.copyFileTo (common.getChildFile ("appdata/Assets.twa"));
    factoryPresets.copyDirectoryTo (common.getChildFile ("Factory Presets"));
    setenv ("VALMORA_DATA_ROOT", root.getFile().getFullPathName().toRawUTF8(), 1);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, pluginPath);

    if (types.isEmpty())
    {
        std::cerr << "valmora-screenshots: no VST3 plug-in in " << pluginPath << "\n";
        return 1;
    }

    outputFolder.createDirectory();
    Director director;
    director.mix = makeDemoMix (sampleRate, 8.0);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    int failures = 0;

    const auto open = [&] (int zoomPercent)
    {
        {
            TWGlobalSettings settings;
            settings.set ("Zoom", juce::String (zoomPercent));
        }

        juce::String error;
        director.plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

        if (director.plugin == nullptr)
        {
            std::cerr << "valmora-screenshots: cannot load the plug-in: " << error << "\n";
            ++failures;
            return;
        }

        director.plugin->enableAllBuses();
        director.plugin->prepareToPlay (sampleRate, blockSize);

        const std::pair<const char*, float> settingsShown[] = {
            { "Comp Amount", 0.6f }, { "MB Low Amount", 0.5f }, { "MB High Amount", 0.3f }, { "Stereo Width", 0.4f },
            { "Add Gain", 0.85f }, { "Dist Amount", 0.3f }, { "Add Comp Amount", 0.4f },
        };

        for (const auto& [name, value] : settingsShown)
            if (auto* parameter = parameterNamed (*director.plugin, name))
                parameter->setValueNotifyingHost (value);

        editor.reset (director.plugin->createEditorIfNeeded());

        if (editor == nullptr)
        {
            std::cerr << "valmora-screenshots: the plug-in made no editor\n";
            ++failures;
            return;
        }

        window = std::make_unique<HostWindow> (*editor);
    };

    const auto windowHandle = [&]() -> ::Window
    {
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    };

    const auto capture = [&] (const juce::String& fileName)
    {
        const auto handle = windowHandle();
        const auto image = handle != 0 ? x.capture (handle) : juce::Image();
        const auto file = outputFolder.getChildFile (fileName);

        if (! image.isValid() || ! writePng (image, file))
        {
            std::cerr << "valmora-screenshots: cannot capture " << fileName << "\n";
            ++failures;
            return;
        }

        std::cout << "  " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    };

    const auto close = [&]
    {
        window = nullptr;

        if (director.plugin != nullptr && editor != nullptr)
            director.plugin->editorBeingDeleted (editor.get());

        editor = nullptr;

        if (director.plugin != nullptr)
            director.plugin->releaseResources();

        director.plugin = nullptr;
    };

    // The name area of the preset strip, at (25, 158, 195, 32) in unzoomed pixels.
    const auto clickPresetStrip = [&] { if (auto handle = windowHandle()) x.click (handle, 122, 174); };

    std::cout << "valmora-screenshots:\n";
    director.start ({
        // Four seconds of audio: the short-term loudness needs three.
        { 0, [&] { open (100); } },       { 4000, [&] { capture ("window-100.png"); close(); } },
        { 100, [&] { open (200); } },     { 4000, [&] { capture ("window-200.png"); close(); } },
        { 100, [&] { open (100); } },     { 2000, clickPresetStrip },
        { 800, [&] { capture ("window-100-presets.png"); close(); } },
    });

    juce::MessageManager::getInstance()->runDispatchLoop();
    close();
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    return run (arguments);
}
