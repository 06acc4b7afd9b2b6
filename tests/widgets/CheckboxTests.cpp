#include "ButtonTestSupport.h"
#include "TWCheckbox.h"

using Calls = std::vector<std::string>;

TEST (Checkbox, EachToggleIsOneGestureWithTheNewValue)
{
    TWCheckbox checkbox;
    gui_test::RecordingParameterDelegate delegate;
    checkbox.setParameterIndex (3);
    checkbox.setDelegate (&delegate);
    button_test::Window window (checkbox, { 60, 40, 40, 40 });
    auto& mouse = *window.mouse;

    mouse.click (checkbox, { 20, 20 });
    EXPECT_EQ (delegate.edits(), (Calls { "began 3", "changed 3 1.0000", "ended 3" }));
    EXPECT_EQ (checkbox.getValue(), 1.0f);
    EXPECT_TRUE (checkbox.getSwitchButton().isOn());

    delegate.calls.clear();
    mouse.click (checkbox, { 39, 39 });
    EXPECT_EQ (delegate.edits(), (Calls { "began 3", "changed 3 0.0000", "ended 3" }));
    EXPECT_EQ (checkbox.getValue(), 0.0f);
    EXPECT_FALSE (checkbox.getSwitchButton().isOn());

    // A release beside it, or a click while the checkbox is disabled, changes nothing.
    delegate.calls.clear();
    mouse.move (checkbox, { 20, 20 });
    mouse.down (checkbox, { 20, 20 });
    mouse.up (checkbox, { 20, 42 });
    checkbox.setEnabled (false);
    mouse.click (checkbox, { 20, 20 });
    EXPECT_EQ (delegate.edits(), Calls());
    EXPECT_EQ (checkbox.getValue(), 0.0f);
}

TEST (Checkbox, ShowsHostValuesAndRepaintsOnlyWhenTheValueChanges)
{
    TWCheckbox checkbox;
    gui_test::RecordingParameterDelegate delegate;
    checkbox.setParameterIndex (3);
    checkbox.setDelegate (&delegate);
    checkbox.setBounds (0, 0, 40, 40);
    checkbox.setVisible (true);
    auto& repaints = button_test::RepaintCounter::attach (checkbox);

    struct Step { float value; bool on; bool repaints; };
    const Step steps[] = {
        { 0.0f, false, false },     // the value it already holds
        { 1.0f, true, true },
        { 1.0f, true, false },
        { 0.49f, false, true },
        { 0.5f, true, true },
        { 0.5f, true, false },
        { 0.0f, false, true },
    };

    for (const auto& step : steps)
    {
        repaints.count = 0;
        checkbox.setValue (step.value);
        EXPECT_EQ (checkbox.getValue(), step.value);
        EXPECT_EQ (checkbox.getSwitchButton().isOn(), step.on) << step.value;
        EXPECT_EQ (repaints.count > 0, step.repaints) << step.value;
    }

    // Setting the value it holds does nothing at all, even when the switch shows another state.
    checkbox.getSwitchButton().setOn (true);
    repaints.count = 0;
    checkbox.setValue (0.0f);
    EXPECT_TRUE (checkbox.getSwitchButton().isOn());
    EXPECT_EQ (repaints.count, 0);

    // A change without repainting is stored but left to the switch.
    checkbox.getSwitchButton().setOn (false);
    checkbox.setValue (false, 1.0f);
    EXPECT_EQ (checkbox.getValue(), 1.0f);
    EXPECT_FALSE (checkbox.getSwitchButton().isOn());

    // The editor's timer copies the host value in without a call back.
    delegate.values[3] = 0.0f;
    EXPECT_TRUE (checkbox.updateFromParameter (false));
    EXPECT_FALSE (checkbox.getSwitchButton().isOn());
    delegate.values[3] = 1.0f;
    EXPECT_TRUE (checkbox.updateFromParameter (false));
    EXPECT_TRUE (checkbox.getSwitchButton().isOn());
    EXPECT_EQ (delegate.calls, Calls());
}

TEST (Checkbox, ReportsHoverOnceAndWorksWithoutADelegate)
{
    TWCheckbox checkbox;
    gui_test::RecordingParameterDelegate delegate;
    checkbox.setParameterIndex (8);
    checkbox.setDelegate (&delegate);
    button_test::Window window (checkbox, { 60, 40, 40, 40 });
    auto& mouse = *window.mouse;

    mouse.move (checkbox, { 10, 10 });
    mouse.move (checkbox, { 30, 30 });
    mouse.move (checkbox, { 60, 30 });
    EXPECT_EQ (delegate.calls, (Calls { "enter 8", "exit 8" }));

    // Without a delegate a toggle still keeps the value in step with the switch, so the host's
    // later report of the same state is no change.
    checkbox.setDelegate (nullptr);
    mouse.click (checkbox, { 20, 20 });
    EXPECT_TRUE (checkbox.getSwitchButton().isOn());
    EXPECT_EQ (checkbox.getValue(), 1.0f);
    mouse.move (checkbox, { 60, 30 });
    EXPECT_EQ (delegate.calls.size(), 2u);
}

TEST (Checkbox, TheSwitchFillsItAndDrawsTheState)
{
    TWCheckbox checkbox;
    auto& switchButton = checkbox.getSwitchButton();
    switchButton.setOnImage (button_test::solidImage (56, 56, juce::Colours::red));
    switchButton.setOffImage (button_test::solidImage (56, 56, juce::Colours::blue));
    checkbox.setBounds (0, 0, 28, 28);
    EXPECT_EQ (switchButton.getBounds(), juce::Rectangle<int> (0, 0, 28, 28));

    checkbox.setValue (1.0f);
    auto image = gui_test::snapshot (checkbox);
    // Filling it edge to edge (the resampling softens the last column by a shade).
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (0, 0), juce::Colours::red));
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (27, 27), juce::Colours::red));

    checkbox.setValue (0.0f);
    image = gui_test::snapshot (checkbox);
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (14, 14), juce::Colours::blue));
}
