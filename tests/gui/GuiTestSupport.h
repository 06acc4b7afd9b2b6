#pragma once

// What the window's tests share: user input through JUCE's mouse input sources, a delegate that
// records every call a control makes, and pixel checks on painted snapshots. The test programs
// need a display (scripts/headless.sh provides one under Xvfb).

#include "TWParameterComponent.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace gui_test
{
/** Puts a component into a desktop window of its own and sends it mouse input through that
    window's peer, so every event passes through JUCE's mouse input source as a user's would:
    enter and exit, press and drag, double clicks, wheel. Points are in the coordinates of the
    component that is aimed at (the window's component or any of its descendants). */
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& window, juce::Point<int> screenPosition = { 60, 60 })
        : windowComponent (window)
    {
        window.setTopLeftPosition (screenPosition);
        window.setVisible (true);
        window.addToDesktop (0);
    }

    ~MouseDriver()
    {
        juce::ModifierKeys::currentModifiers = {};

        if (windowComponent.isOnDesktop())
            windowComponent.removeFromDesktop();
    }

    /** Keyboard modifiers held during the following events (Alt, say). */
    void holdModifiers (juce::ModifierKeys modifiers) { juce::ModifierKeys::currentModifiers = modifiers; }

    void move (juce::Component& target, juce::Point<float> point)  { send (target, point, {}); }
    void down (juce::Component& target, juce::Point<float> point)  { send (target, point, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Component& target, juce::Point<float> point)  { send (target, point, juce::ModifierKeys::leftButtonModifier); }
    void up (juce::Component& target, juce::Point<float> point)    { send (target, point, {}); }

    /** Press and release at one point, far enough in time from any earlier click not to count as
        a double click. */
    void click (juce::Component& target, juce::Point<float> point)
    {
        time += 1000;
        move (target, point);
        down (target, point);
        up (target, point);
    }

    void doubleClick (juce::Component& target, juce::Point<float> point)
    {
        click (target, point);
        down (target, point);
        up (target, point);
    }

    /** Press at `from`, drag through `steps` evenly spaced points to `to`, and release there. */
    void dragFromTo (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps = 4)
    {
        time += 1000;
        move (target, from);
        down (target, from);

        for (int step = 1; step <= steps; ++step)
            drag (target, from + (to - from) * ((float) step / (float) steps));

        up (target, to);
    }

    void wheel (juce::Component& target, juce::Point<float> point, float deltaY)
    {
        move (target, point);
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (target, point), nextTime(), details);
    }

    /** Moves the mouse out of the window, so the component under it gets its exit. */
    void leaveWindow()
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -50.0f, -50.0f }, {},
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, nextTime());
    }

private:
    juce::ComponentPeer& peer()
    {
        auto* windowPeer = windowComponent.getPeer();
        jassert (windowPeer != nullptr);
        return *windowPeer;
    }

    juce::Point<float> toPeer (juce::Component& target, juce::Point<float> point)
    {
        return peer().globalToLocal (target.localPointToGlobal (point));
    }

    juce::int64 nextTime() { return time += 20; }

    void send (juce::Component& target, juce::Point<float> point, juce::ModifierKeys buttons)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeer (target, point),
                                 juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags()),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, nextTime());
    }

    juce::Component& windowComponent;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** A parameter delegate that records the calls it receives as lines of text ("began 3",
    "changed 3 0.5", "ended 3", "enter 3", "exit 3") and answers value queries from a table. */
class RecordingParameterDelegate : public TWParameterDelegate
{
public:
    std::vector<std::string> calls;
    std::vector<float> values = std::vector<float> (32, 0.0f);
    std::vector<float> defaults = std::vector<float> (32, 0.0f);

    void parameterChanged (TWParameterComponent*, int index, float value) override
    {
        calls.push_back ("changed " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
    }
    void mouseEnteredControl (TWParameterComponent*, int index) override { calls.push_back ("enter " + std::to_string (index)); }
    void mouseExitedControl (TWParameterComponent*, int index) override { calls.push_back ("exit " + std::to_string (index)); }
    void gestureBegan (TWParameterComponent*, int index) override { calls.push_back ("began " + std::to_string (index)); }
    void gestureEnded (TWParameterComponent*, int index) override { calls.push_back ("ended " + std::to_string (index)); }
    float getParameterDefault (int index) override { return index >= 0 && index < (int) defaults.size() ? defaults[(size_t) index] : 0.0f; }
    float getParameterValue (int index) override { return index >= 0 && index < (int) values.size() ? values[(size_t) index] : 0.0f; }

    /** The calls other than hovering, which most checks do not care about. */
    std::vector<std::string> edits() const
    {
        std::vector<std::string> result;

        for (const auto& call : calls)
            if (call.rfind ("enter", 0) != 0 && call.rfind ("exit", 0) != 0)
                result.push_back (call);

        return result;
    }
};

/** What the component paints (and its children), into an ARGB image at on-screen size. */
inline juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** A pixel as 0xAARRGGBB, not premultiplied. */
inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Whether two colours agree within `tolerance` in every channel (anti-aliasing, premultiplying). */
inline bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace gui_test
