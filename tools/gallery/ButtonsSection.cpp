// Gallery section: the toggles, radio groups and lever switches in each of their states, drawn with
// the archive's artwork. Pressed and hovered states are produced by handing the widgets the same
// mouse calls a user's pointer would.

#include "Gallery.h"
#include "SilverSwitch3.h"
#include "TWCheckbox.h"
#include "TWRadioButtons.h"

namespace
{
// Each widget is centred in a 100-pixel column, with a 28-pixel label under it.
constexpr int cellWidth = 100, labelHeight = 28;

// Builds a left-button event at a local position, with the component as both event and originating
// component, a click count of 1 and the dragged flag as given.
juce::MouseEvent pointerAt (juce::Component& component, juce::Point<float> position, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &component, &component, now, position, now, 1, dragged };
}

// Sends only a mouse-down with no mouse-up, so the widget is left in its held state for the
// picture.
void press (juce::Component& component, juce::Point<float> position)
{
    component.mouseDown (pointerAt (component, position));
}

// Down at one point, then a drag to another, again with no release, so the widget shows its state
// mid-drag.
void pressAndDrag (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    component.mouseDown (pointerAt (component, from));
    component.mouseDrag (pointerAt (component, to, true));
}

/** Lays widgets out in rows of labelled cells. */
struct Rows
{
    // The fields track the current row's top, the next column and the tallest widget so far.
    GalleryPage& page;
    int y = 0;
    int column = 0;
    int rowHeight = 0;

    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Point<int> size, const juce::String& label)
    {
        // Centred in its column: a 40-wide widget in column 2 starts at 200 + 30 = 230.
        const auto x = column * cellWidth + (cellWidth - size.x) / 2;
        auto& added = page.own (std::move (component), { x, y, size.x, size.y });
        // The label spans the whole column, 4 pixels under the widget.
        page.label (label, { column * cellWidth, y + size.y + 4, cellWidth, labelHeight });
        rowHeight = std::max (rowHeight, size.y);
        ++column;
        return added;
    }

    void nextRow()
    {
        // Advances past the tallest widget, its label and 14 pixels, so a row of 40-high widgets
        // moves y down by 82.
        y += rowHeight + labelHeight + 14;
        column = 0;
        rowHeight = 0;
    }
};

std::unique_ptr<TWCheckbox> bypassCheckbox (GalleryContext& context, float value)
{
    auto checkbox = std::make_unique<TWCheckbox>();
    checkbox->getSwitchButton().setOffImage (context.image ("onoff_off.png"));
    checkbox->getSwitchButton().setOnImage (context.image ("onoff_on.png"));
    checkbox->setValue (value);
    return checkbox;
}

// An empty name leaves the button with no images; withPressImage adds a third image for the held
// state.
std::unique_ptr<TWSwitchButton> switchButton (GalleryContext& context, const juce::String& name, bool on, bool withPressImage)
{
    auto button = std::make_unique<TWSwitchButton>();

    if (name.isNotEmpty())
    {
        button->setOffImage (context.image (name + "_off.png"));
        button->setOnImage (context.image (name + "_on.png"));

        if (withPressImage)
            button->setDownImage (context.image (name + "_press.png"));
    }

    button->setOn (on);
    return button;
}

std::unique_ptr<SilverSwitch> highPassLever (GalleryContext& context, float value)
{
    auto lever = std::make_unique<SilverSwitch>();
    // getImage hands back a writable slot, assigned directly: index 0 takes the off artwork and
    // index 1 the on artwork.
    lever->getImage (0) = context.image ("switch_off.png");
    lever->getImage (1) = context.image ("switch_on.png");
    lever->setValue (value);
    return lever;
}

std::unique_ptr<SilverSwitch3> limiterModeLever (GalleryContext& context, float value)
{
    auto lever = std::make_unique<SilverSwitch3>();

    // One image per lever position, switch3_0.png to switch3_2.png; the rows below set the values
    // 0, 0.5 and 1.
    for (int position = 0; position < 3; ++position)
        lever->getImage (position) = context.image ("switch3_" + juce::String (position) + ".png");

    lever->setValue (value);
    return lever;
}

/** The high-pass frequency group as the editor styles it: text only, over the window's artwork. */
std::unique_ptr<TWRadioButtons> highPassGroup (GalleryContext& context, int selected)
{
    auto group = std::make_unique<TWRadioButtons>();
    group->setVertical (true);
    group->setFont (context.font (AssetFonts::overpassRegular, 12.0f));
    group->setButtonColour (TWRadioButtons::textNormalColour, juce::Colour (0xff013d50));
    group->setButtonColour (TWRadioButtons::textSelectedColour, juce::Colour (0xffffffff));
    group->setButtonColour (TWRadioButtons::textHoveredColour, juce::Colour (0x66ffffff));

    // Every colour id from backgroundNormalColour to backgroundHoveredColour is set fully
    // transparent, so only the text shows over the artwork.
    for (int i = TWRadioButtons::backgroundNormalColour; i <= TWRadioButtons::backgroundHoveredColour; ++i)
        group->setButtonColour (i, juce::Colour (0));

    for (const auto* text : { "20 Hz", "35 Hz", "70 Hz" })
        group->addButton (text);

    // TWRadioButtons::valueForIndex turns the selected index into the group's value for three
    // buttons.
    group->setValue (TWRadioButtons::valueForIndex (TWRadioButtons::nearestRule, 3, selected));
    return group;
}

std::unique_ptr<TWRadioButtons> plainGroup (GalleryContext& context, bool vertical, juce::StringArray texts, int selected)
{
    auto group = std::make_unique<TWRadioButtons>();
    group->setVertical (vertical);
    group->setFont (context.font (AssetFonts::overpassRegular, 12.0f));

    for (const auto& text : texts)
        group->addButton (text);

    // The same conversion, with the button count taken from the texts given.
    group->setValue (TWRadioButtons::valueForIndex (TWRadioButtons::nearestRule, texts.size(), selected));
    return group;
}

void hover (TWRadioButtons& group, int index)
{
    // A mouse-enter draws the chosen button hovered; when getButton gives no button, nothing is
    // hovered.
    if (auto* button = group.getButton (index))
        button->mouseEnter (pointerAt (*button, { 1.0f, 1.0f }));
}

GallerySection::Registration section { "Buttons and switches", 20, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    Rows rows { *page };

    // The section bypass buttons (checkboxes bound to a parameter), at both sizes the window uses.
    rows.add (bypassCheckbox (context, 0.0f), { 40, 40 }, "bypass off");
    rows.add (bypassCheckbox (context, 1.0f), { 40, 40 }, "bypass on");
    // The press goes to the switch button inside the checkbox, at the centre of its 40 x 40
    // bounds.
    press (rows.add (bypassCheckbox (context, 0.0f), { 40, 40 }, "off, pressed").getSwitchButton(), { 20, 20 });
    press (rows.add (bypassCheckbox (context, 1.0f), { 40, 40 }, "on, pressed").getSwitchButton(), { 20, 20 });
    rows.add (bypassCheckbox (context, 1.0f), { 40, 40 }, "on, disabled").setEnabled (false);
    rows.add (bypassCheckbox (context, 0.0f), { 28, 28 }, "28 x 28 off");
    rows.add (bypassCheckbox (context, 1.0f), { 28, 28 }, "28 x 28 on");
    rows.nextRow();

    // The band mute buttons and the solo button (with its own pressed image).
    rows.add (switchButton (context, "mute", false, false), { 16, 16 }, "mute off");
    rows.add (switchButton (context, "mute", true, false), { 16, 16 }, "mute on");
    press (rows.add (switchButton (context, "mute", true, false), { 16, 16 }, "mute on, pressed"), { 8, 8 });
    rows.add (switchButton (context, "solo", false, true), { 40, 30 }, "solo off");
    rows.add (switchButton (context, "solo", true, true), { 40, 30 }, "solo on");
    press (rows.add (switchButton (context, "solo", false, true), { 40, 30 }, "solo pressed"), { 20, 15 });
    rows.add (switchButton (context, "solo", true, true), { 40, 30 }, "solo on, disabled").setEnabled (false);
    rows.nextRow();

    // Without images: the placeholder.
    rows.add (switchButton (context, {}, false, false), { 40, 24 }, "no images, off");
    rows.add (switchButton (context, {}, true, false), { 40, 24 }, "no images, on");
    press (rows.add (switchButton (context, {}, true, false), { 40, 24 }, "no images, pressed"), { 20, 12 });
    rows.add (switchButton (context, {}, true, false), { 40, 24 }, "no images, disabled").setEnabled (false);
    // Clears the off image after creation, so this lever at value 0 has no artwork to draw.
    rows.add (highPassLever (context, 0.0f), { 50, 40 }, "lever, its image\nmissing").getImage (0) = {};
    rows.nextRow();

    // The high-pass lever.
    rows.add (highPassLever (context, 0.0f), { 50, 40 }, "lever off");
    rows.add (highPassLever (context, 1.0f), { 50, 40 }, "lever on");
    // One press on each half of an off lever; the labels state what each is expected to show.
    press (rows.add (highPassLever (context, 0.0f), { 50, 40 }, "off, pressed left:\npreview on"), { 10, 20 });
    press (rows.add (highPassLever (context, 0.0f), { 50, 40 }, "off, pressed right:\nno change"), { 40, 20 });
    pressAndDrag (rows.add (highPassLever (context, 1.0f), { 50, 40 }, "on, dragged right:\npreview off"), { 10, 20 }, { 45, 20 });
    rows.add (highPassLever (context, 1.0f), { 50, 40 }, "on, disabled").setEnabled (false);
    rows.nextRow();

    // The limiter mode lever.
    rows.add (limiterModeLever (context, 0.0f), { 60, 41 }, "mode left");
    rows.add (limiterModeLever (context, 0.5f), { 60, 41 }, "mode middle");
    rows.add (limiterModeLever (context, 1.0f), { 60, 41 }, "mode right");
    press (rows.add (limiterModeLever (context, 0.0f), { 60, 41 }, "left, pressed right:\npreview right"), { 50, 20 });
    press (rows.add (limiterModeLever (context, 0.5f), { 60, 41 }, "middle, pressed\nmiddle"), { 30, 20 });
    pressAndDrag (rows.add (limiterModeLever (context, 1.0f), { 60, 41 }, "right, dragged left:\npreview left"), { 50, 20 }, { 5, 20 });
    rows.add (limiterModeLever (context, 0.5f), { 60, 41 }, "middle, disabled").setEnabled (false);
    rows.nextRow();

    // Radio groups: the editor's high-pass group with its lever over the window's artwork, at
    // their places in the window, then groups in the kit's own colours.
    const auto top = rows.y;
    // The scene copies this window region, 100 x 108 from (28, 42), and places group and lever at
    // their window positions inside it.
    const juce::Rectangle<int> highPassArea (28, 42, 100, 108);     // window pixels around group, lever and labels
    std::vector<juce::Rectangle<int>> scenes;

    const auto addHighPassScene = [&] (int column, int selected, int hovered, bool enabled, const juce::String& label)
    {
        const juce::Point<int> scene (column * cellWidth + (cellWidth - highPassArea.getWidth()) / 2, top);
        // Maps window coordinates to page coordinates: in column 0 the scene starts at x 0, so
        // window (52, 58) lands at (24, top + 16).
        const auto inScene = [&] (int windowX, int windowY) { return scene + juce::Point<int> (windowX, windowY) - highPassArea.getPosition(); };

        // The bounds run between two mapped corners, giving the group 58 x 45 and, below, the
        // lever 50 x 40 at (28, top + 58) in column 0.
        auto& group = page->own (highPassGroup (context, selected), { inScene (52, 58), inScene (52 + 58, 58 + 45) });
        hover (group, hovered);
        auto& lever = page->own (highPassLever (context, 0.0f), { inScene (56, 100), inScene (56 + 50, 100 + 40) });
        group.setEnabled (enabled);
        lever.setEnabled (enabled);
        page->label (label, { column * cellWidth, top + highPassArea.getHeight() + 4, cellWidth, 40 });
        // Scene rectangles are collected for the background painter set up below.
        scenes.push_back (highPassArea.withPosition (scene));
    };

    addHighPassScene (0, 1, 2, true, "in the window: 35 Hz\nselected, 70 Hz hovered");
    addHighPassScene (1, 0, -1, false, "the same, disabled");

    // The painter captures copies of the artwork, the scene list and the window region, so it
    // keeps working after this function returns.
    page->paintBehind = [windowArtwork = context.image ("Fond.png"), scenes, highPassArea] (juce::Graphics& g)
    {
        for (const auto& area : scenes)
        {
            // The source rectangle is the window region doubled, 200 x 216 from (56, 84), scaled
            // into each 100 x 108 scene.
            if (windowArtwork.isValid())
            {
                // The artwork holds twice the window's pixels.
                g.drawImage (windowArtwork, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                             highPassArea.getX() * 2, highPassArea.getY() * 2, highPassArea.getWidth() * 2, highPassArea.getHeight() * 2);
            }
            else
            {
                // Without the artwork each scene gets a flat fill instead.
                g.setColour (juce::Colour (0xff2a3a4f));
                g.fillRect (area);
            }
        }
    };

    // The remaining groups are placed by hand beside the scenes, from x 220 across the columns
    // that Rows does not fill here.
    auto& row = page->own (plainGroup (context, false, { "Soft", "Punch", "Loud" }, 0), { 2 * cellWidth + 20, top + 6, 180, 13 });
    hover (row, 1);
    page->label ("horizontal: first selected, second hovered", { 2 * cellWidth + 10, top + 24, 200, 20 });

    page->own (plainGroup (context, false, { "Soft", "Punch", "Loud" }, 2), { 2 * cellWidth + 20, top + 60, 180, 13 }).setEnabled (false);
    page->label ("horizontal, disabled", { 2 * cellWidth + 10, top + 78, 200, 20 });

    auto& column = page->own (plainGroup (context, true, { "Low", "Mid", "High" }, 2), { 4 * cellWidth + 41, top + 6, 58, 45 });
    hover (column, 0);
    page->label ("vertical: last selected,\nfirst hovered", { 4 * cellWidth + 20, top + 56, cellWidth, 30 });

    // Four empty texts, with the second button selected.
    page->own (plainGroup (context, false, { "", "", "", "" }, 1), { 5 * cellWidth + 30, top + 6, 240, 13 });
    page->label ("buttons without text show their letter", { 5 * cellWidth + 30, top + 24, 240, 20 });

    // Set by hand because the scenes bypassed rows.add: nextRow then moves y by 128 + 28 + 14 =
    // 170, past the scene labels that end at top + 152.
    rows.rowHeight = highPassArea.getHeight() + 20;
    rows.nextRow();
    // The page width is fixed at eight columns, 800 pixels.
    page->setSize (8 * cellWidth, rows.y);
    return page;
} };
} // namespace
