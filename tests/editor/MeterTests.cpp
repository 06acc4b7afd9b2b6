// The bar meter, the input LED, the moon meter and the limiter's line meter: what they paint for a
// value, and how they move from one update to the next.

#include "GuiTestSupport.h"
#include "VMLineMeter.h"
#include "VMMeter.h"
#include "VMMeterLed.h"
#include "VMMoonMeter.h"

#include <cmath>
#include <optional>

using gui_test::argbAt;
using gui_test::coloursMatch;
using gui_test::snapshot;

namespace
{
//==============================================================================
// A bar 98 pixels high puts the 25 two-pixel segments exactly four pixels apart, so segment k
// (0 = bottom) covers rows 96 - 4k and 97 - 4k and leaves the two rows above it empty.
constexpr int meterWidth = 12, meterHeight = 98;

int segmentTop (int segment) { return meterHeight - 2 - 4 * segment; }

/** The colour painted in each segment (transparent where it is not lit); checks on the way that
    both rows of a segment agree and that the gaps between segments stay empty. */
std::vector<juce::Colour> paintedSegments (VMMeter& meter)
{
    const auto image = snapshot (meter);
    std::vector<juce::Colour> segments;

    for (int segment = 0; segment < 25; ++segment)
    {
        const auto top = segmentTop (segment);
        const auto colour = image.getPixelAt (meterWidth / 2, top);
        EXPECT_EQ (colour.getARGB(), argbAt (image, 0, top + 1)) << "segment " << segment;
        EXPECT_EQ (colour.getARGB(), argbAt (image, meterWidth - 1, top + 1)) << "segment " << segment;

        if (top >= 2)
            EXPECT_EQ (0u, argbAt (image, meterWidth / 2, top - 1)) << "gap above segment " << segment;

        segments.push_back (colour);
    }

    return segments;
}

int litCount (const std::vector<juce::Colour>& segments)
{
    int count = 0;

    for (auto colour : segments)
        count += colour.getAlpha() > 0 ? 1 : 0;

    return count;
}

struct MeterFixture : ::testing::Test
{
    MeterFixture()
    {
        parent.setSize (100, 100);
        meter.setBounds (0, 0, meterWidth, meterHeight);
        parent.addAndMakeVisible (meter);
    }

    juce::Component parent;
    VMMeter meter;
};

TEST_F (MeterFixture, LightsTheSegmentsWhoseThresholdTheLevelClearsBy1_8dB)
{
    // Thresholds run from -66 dB in steps of 2.76 dB up to +0.24 dB for the top segment.
    const struct { float level; int lit; } cases[] = {
        { 3.0f, 25 },     // +3 - 1.8 clears the top threshold of 0.24 dB
        { 0.0f, 24 },
        { -3.0f, 23 },
        { -64.1f, 1 },    // just above the minimum + 0.1 and 1.8 dB above the bottom threshold
        { -64.2f, 0 },
        { -66.0f, 0 },
    };

    for (const auto& c : cases)
    {
        meter.dropToMinimum();
        meter.feed (c.level);
        const auto segments = paintedSegments (meter);
        EXPECT_EQ (c.lit, litCount (segments)) << "level " << c.level;

        for (int segment = 0; segment < c.lit; ++segment)
            EXPECT_GT (segments[(size_t) segment].getAlpha(), 0) << "level " << c.level << " segment " << segment;
    }
}

TEST_F (MeterFixture, ColoursSegmentsByTheirThreshold)
{
    meter.feed (3.0f);
    const auto segments = paintedSegments (meter);

    // Thresholds: segment 20 at -10.8 dB, 21 at -8.04, 22 at -5.28, 23 at -2.52, 24 at +0.24.
    const struct { int segment; juce::uint32 colour; } cases[] = {
        { 0, 0xffe3e1a4 }, { 20, 0xffe3e1a4 },
        { 21, 0xfffbbb5b }, { 22, 0xfffbbb5b },
        { 23, 0xffc34545 }, { 24, 0xffc34545 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour, segments[(size_t) c.segment].getARGB()) << "segment " << c.segment;
}

TEST_F (MeterFixture, RisesAtOnceAndFallsOneDecibelPerUpdate)
{
    const struct { float fed; float shown; } updates[] = {
        { 0.0f, 0.0f },
        { -66.0f, -1.0f },
        { -66.0f, -2.0f },
        { -10.0f, -3.0f },
        { -1.0f, -1.0f },
        { -50.0f, -2.0f },
        { std::numeric_limits<float>::quiet_NaN(), -3.0f },  // not a number counts as silence
        { std::numeric_limits<float>::infinity(), 3.0f },    // an infinite level shows full scale
    };

    for (const auto& u : updates)
    {
        meter.feed (u.fed);
        EXPECT_FLOAT_EQ (u.shown, meter.getLevel()) << "fed " << u.fed;
    }
}

TEST_F (MeterFixture, DisabledParentMakesTheMeterFallToItsMinimumAtOneDecibelPerUpdate)
{
    meter.feed (0.0f);
    parent.setEnabled (false);

    for (int update = 1; update <= 70; ++update)
    {
        meter.feed (0.0f);
        EXPECT_FLOAT_EQ (std::max (-66.0f, -(float) update), meter.getLevel()) << "update " << update;
    }

    EXPECT_EQ (0, litCount (paintedSegments (meter)));

    parent.setEnabled (true);
    meter.feed (0.0f);
    EXPECT_FLOAT_EQ (0.0f, meter.getLevel());
}

TEST_F (MeterFixture, DropToMinimumSkipsTheFall)
{
    meter.feed (3.0f);
    meter.dropToMinimum();
    EXPECT_FLOAT_EQ (-66.0f, meter.getLevel());
    EXPECT_EQ (0, litCount (paintedSegments (meter)));
}

//==============================================================================
struct LedFixture : ::testing::Test
{
    LedFixture()
    {
        parent.setSize (100, 100);
        led.setBounds (0, 0, 40, 40);
        parent.addAndMakeVisible (led);
    }

    juce::Colour centre() { return snapshot (led).getPixelAt (20, 20); }

    juce::Component parent;
    VMMeterLed led;
};

TEST_F (LedFixture, FillsWithGreenFadingInBelow0_8ThenTheTableThenRed)
{
    const struct { float value; juce::uint32 colour; } cases[] = {
        { 0.00005f, 0x00000000 },  // below 0.0001 nothing is drawn
        { 0.1f, 0x8c2cfc0a },      // alpha 0.55 x 255
        { 0.5f, 0xff2cfc0a },      // 0.5 x 3.5 + 0.2 is above 1: fully opaque
        { 0.8f, 0xff2cfc0a },      // first table entry
        { 0.9f, 0xffa9e91c },      // entry 121 of 204 from green to yellow
        { 1.0f, 0xfffc7228 },      // entry 243, three quarters from yellow to red
        { 1.2f, 0xfffb4e28 },      // beyond the table: red
        { 50.0f, 0xfffb4e28 },
    };

    for (const auto& c : cases)
    {
        led.setValueImmediately (c.value);
        EXPECT_TRUE (coloursMatch (juce::Colour (c.colour), centre(), 2))
            << "value " << c.value << ": expected " << juce::String::toHexString ((juce::int64) c.colour) << ", got "
            << centre().toDisplayString (true);
    }
}

TEST_F (LedFixture, DrawsAGreyOutlineATenthOfItsWidthWide)
{
    led.setValueImmediately (0.5f);
    const auto image = snapshot (led);

    // Outline 0x80525252 over the green fill, two pixels in from the left edge of a 40-pixel LED.
    EXPECT_TRUE (coloursMatch (juce::Colour (0xff3fa72e), image.getPixelAt (2, 20), 3)) << image.getPixelAt (2, 20).toDisplayString (true);
    EXPECT_TRUE (coloursMatch (juce::Colour (0xff2cfc0a), image.getPixelAt (6, 20), 2)) << image.getPixelAt (6, 20).toDisplayString (true);
}

TEST_F (LedFixture, GlidesToANewReadingInThreeUpdates)
{
    // Alpha below 0.8 is (value x 3.5 + 0.2) x 255, so it shows the value the LED has reached.
    const struct { float reading; float shown; int alpha; } updates[] = {
        { 0.15f, 0.05f, 96 },
        { 0.15f, 0.10f, 140 },
        { 0.15f, 0.15f, 185 },
        { 0.15f, 0.15f, 185 },      // same reading: no new ramp
        { 0.30f, 0.20f, 230 },      // a new target starts a ramp from where the LED is
        { 0.0f, 0.4f / 3.0f, 170 }, // retargeted mid-ramp: a third of the way from 0.2 to 0
        { 0.0f, 0.2f / 3.0f, 111 },
        { 0.0f, 0.0f, 0 },
    };

    for (const auto& u : updates)
    {
        led.feed (u.reading);
        EXPECT_NEAR (u.shown, led.getShownValue(), 1.0e-6f) << "reading " << u.reading;
        EXPECT_NEAR (u.alpha, centre().getAlpha(), 2) << "reading " << u.reading;
    }
}

TEST_F (LedFixture, ExtraPaintsDoNotAdvanceTheRamp)
{
    led.feed (0.3f);
    snapshot (led);
    snapshot (led);
    EXPECT_NEAR (0.1f, led.getShownValue(), 1.0e-6f);
}

TEST_F (LedFixture, DrawsNothingWhenItOrAParentIsDisabled)
{
    led.setValueImmediately (1.2f);

    for (auto* disabled : { static_cast<juce::Component*> (&led), &parent })
    {
        disabled->setEnabled (false);
        const auto image = snapshot (led);

        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ (0u, argbAt (image, x, y)) << x << ", " << y;

        disabled->setEnabled (true);
    }

    EXPECT_EQ (0xfffb4e28u, centre().getARGB());
}

TEST_F (LedFixture, ReadingsThatAreNotNumbersOrNegativeCountAsZero)
{
    led.setValueImmediately (0.5f);

    for (auto reading : { std::numeric_limits<float>::quiet_NaN(), -1.0f })
    {
        led.setValueImmediately (reading);
        EXPECT_EQ (0.0f, led.getShownValue());
        EXPECT_EQ (0u, centre().getARGB());
    }

    led.feed (std::numeric_limits<float>::infinity());
    led.feed (std::numeric_limits<float>::infinity());
    led.feed (std::numeric_limits<float>::infinity());
    EXPECT_EQ (0xfffb4e28u, centre().getARGB());
}

//==============================================================================
struct MoonFixture : ::testing::Test
{
    MoonFixture()
    {
        parent.setSize (200, 100);
        moon.setBounds (0, 0, 104, 52);
        parent.addAndMakeVisible (moon);
    }

    /** The pixel at `distance` from the pivot (52, 53) in the direction `degrees` (clockwise from
        3 o'clock, as on screen). */
    static juce::Point<int> along (double degrees, double distance)
    {
        const auto radians = degrees * juce::MathConstants<double>::pi / 180.0;
        return { (int) std::floor (52.0 + distance * std::cos (radians)), (int) std::floor (53.0 + distance * std::sin (radians)) };
    }

    juce::Component parent;
    VMMoonMeter moon;
};

TEST_F (MoonFixture, NeedlePointsByValueUpToTheLimitAngleAndTheDotFadesInAbove0_8)
{
    const struct { float needle; double degrees; int dotAlpha; } cases[] = {
        { 0.5f, 247.5, 0 },
        { 2.0f / 3.0f, 270.0, 0 },   // 12 o'clock
        { 0.79f, 286.65, 0 },
        { 0.9f, 301.5, 128 },        // half way from 0.8 to 1.0
        { 1.0f, 315.0, 255 },        // half past one
        { 1.5f, 351.406, 255 },      // held at 2 pi - 0.15 instead of turning past 3 o'clock
        { 40.0f, 351.406, 255 },
    };

    for (const auto& c : cases)
    {
        moon.setNeedle (c.needle);
        const auto image = snapshot (moon);

        for (auto distance : { 12.0, 24.0, 36.0 })
        {
            const auto onNeedle = along (c.degrees, distance);
            const auto beside = along (c.degrees + 20.0, distance);
            const auto needlePixel = image.getPixelAt (onNeedle.x, onNeedle.y);
            EXPECT_GT (needlePixel.getAlpha(), 150) << "needle " << c.needle << " at " << distance;
            EXPECT_LT (needlePixel.getBrightness(), 0.1f) << "needle " << c.needle << " at " << distance;
            EXPECT_EQ (0, image.getPixelAt (beside.x, beside.y).getAlpha()) << "needle " << c.needle << " beside at " << distance;
        }

        const auto dot = image.getPixelAt (97, 6);
        EXPECT_NEAR (c.dotAlpha, dot.getAlpha(), 2) << "needle " << c.needle;

        if (c.dotAlpha > 0)
            EXPECT_TRUE (coloursMatch (juce::Colour (0xfffb4e28).withAlpha (dot.getAlpha()), dot, 3)) << "needle " << c.needle;
    }
}

TEST_F (MoonFixture, NeedleAtRestLiesHiddenBelowTheBottomEdge)
{
    moon.setNeedle (0.0f);
    const auto image = snapshot (moon);

    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 104; ++x)
            ASSERT_EQ (0, image.getPixelAt (x, y).getAlpha()) << x << ", " << y;
}

TEST_F (MoonFixture, NeedleRisesByATenthAndFallsByATwentiethTowardsTheRootOfTheMoonValue)
{
    const struct { double moonValue; float needle; } updates[] = {
        { 1.0, 0.1f },
        { 1.0, 0.19f },
        { 0.0, 0.1805f },
        { 0.25, 0.21245f },   // the target is the square root: 0.5
        { -3.0, 0.2018275f }, // a negative level counts as 0
        { std::numeric_limits<double>::quiet_NaN(), 0.19173613f },
    };

    for (const auto& u : updates)
    {
        moon.updateNeedle (u.moonValue);
        EXPECT_NEAR (u.needle, moon.getNeedle(), 1.0e-6f) << "moon value " << u.moonValue;
    }
}

TEST_F (MoonFixture, DisabledMeterLetsTheNeedleFallToRest)
{
    moon.setNeedle (1.0f);
    parent.setEnabled (false);
    moon.updateNeedle (1.0);
    EXPECT_NEAR (0.95f, moon.getNeedle(), 1.0e-6f);

    for (int update = 0; update < 400; ++update)
        moon.updateNeedle (1.0);

    EXPECT_LT (moon.getNeedle(), 1.0e-6f);
}

TEST_F (MoonFixture, HalfCircleGoesIntoTheBackgroundNotIntoPaint)
{
    juce::Image halfCircle (juce::Image::ARGB, 208, 104, true);
    halfCircle.clear (halfCircle.getBounds(), juce::Colours::white);
    moon.setImage (halfCircle);
    moon.setNeedle (2.0f / 3.0f);

    EXPECT_EQ (0, snapshot (moon).getPixelAt (20, 20).getAlpha());

    TWBackground background;
    background.setFillColour (juce::Colours::black);
    background.render (parent, parent.getWidth(), parent.getHeight());
    const auto& rendered = *background.getRenderedImage();
    EXPECT_EQ (0xffffffffu, argbAt (rendered, 40, 40));       // inside the meter, at twice the size
    EXPECT_EQ (0xffffffffu, argbAt (rendered, 207, 103));
    EXPECT_EQ (0xff000000u, argbAt (rendered, 208, 40));      // right of it
}

//==============================================================================
TEST (LineMeter, WhiteActivityGrowsFromTheRightEnd)
{
    VMLineMeter meter;
    meter.setBounds (0, 0, 112, 1);

    const struct { float impact; int firstWhite; } cases[] = {
        { 0.0f, 112 },
        { 0.25f, 84 },
        { 0.5f, 56 },
        { 1.0f, 0 },
        { 3.0f, 0 },     // clamped to the whole line
        { -1.0f, 112 },
    };

    for (const auto& c : cases)
    {
        meter.impact = c.impact;
        const auto image = snapshot (meter);

        for (int x = 0; x < 112; ++x)
            ASSERT_EQ (x < c.firstWhite ? 0xff69a8bcu : 0xffffffffu, argbAt (image, x, 0)) << "impact " << c.impact << " x " << x;
    }
}

TEST (LineMeter, ImpactRisesToTheFedLevelAndDecays)
{
    VMLineMeter meter;
    meter.setBounds (0, 0, 100, 1);
    meter.updateImpact (0.5f);
    meter.updateImpact (0.2f);
    EXPECT_NEAR (0.48f, meter.impact, 1.0e-6f);

    const auto image = snapshot (meter);
    EXPECT_EQ (0xff69a8bcu, argbAt (image, 51, 0));
    EXPECT_EQ (0xffffffffu, argbAt (image, 52, 0));
}
} // namespace
