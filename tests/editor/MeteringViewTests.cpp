// The output metering view: the order in which it reads the measuring object, the values it holds
// and shows, its click resets and its bars, against a scripted measuring object and a real one.

#include "GuiTestSupport.h"
#include "TWMeasuring.h"
#include "TWMeteringView.h"

#include <cmath>
#include <string>
#include <vector>

using gui_test::snapshot;

namespace
{
/** A measuring object that records every call and answers with values set by the test. */
struct ScriptedMeasuring : TWMeasuringGetter
{
    // Every override appends its name here, with the channel number for the per-channel getters,
    // so a test can compare the exact order in which the view reads the object.
    std::vector<std::string> calls;
    // Returned by isPeakResetDone; the call-order cases show that the view calls getPeak only when
    // this is true.
    bool newPeakData = true;
    double peak = 0.0;
    // Two entries each, indexed directly by channel, so the view must ask for channels 0 and 1
    // only; the six-channel case checks that it does.
    double peakDb[2] { -100.0, -100.0 };
    double rmsDb[2] { -100.0, -100.0 };
    // Both loudness values start far below the -60 reset level that the reset tests expect, so an
    // untouched fixture never raises the held values.
    double momentary = -200.0;
    double shortTerm = -200.0;

    double getShortTermLoudness() override { calls.push_back ("getShortTermLoudness"); return shortTerm; }
    double getMomentaryLoudness() override { calls.push_back ("getMomentaryLoudness"); return momentary; }
    // None of the expected call orders contains this getter or the two enabled queries below, so
    // the view reaching any of them fails ReadsTheMeasuringObjectInAFixedOrder.
    double getIntegratedLoudness() override { calls.push_back ("getIntegratedLoudness"); return -200.0; }
    double getRmsDb (int channel) override { calls.push_back ("getRmsDb " + std::to_string (channel)); return rmsDb[channel]; }
    double getPeakDb (int channel) override { calls.push_back ("getPeakDb " + std::to_string (channel)); return peakDb[channel]; }
    double getPeak() override { calls.push_back ("getPeak"); return peak; }
    bool isPeakResetDone() override { calls.push_back ("isPeakResetDone"); return newPeakData; }
    void resetPeaks() override { calls.push_back ("resetPeaks"); }
    bool isLoudnessEnabled() override { calls.push_back ("isLoudnessEnabled"); return true; }
    bool isLevelEnabled() override { calls.push_back ("isLevelEnabled"); return true; }
};

// Records only the event names; the hover test compares the whole sequence, so one extra or
// missing notification fails it.
struct RecordingMeteringDelegate : TWMeteringDelegate
{
    std::vector<std::string> calls;
    void meteringViewEntered (TWMeteringView*) override { calls.push_back ("entered"); }
    void meteringViewHovered (TWMeteringView*) override { calls.push_back ("hovered"); }
    void meteringViewExited (TWMeteringView*) override { calls.push_back ("exited"); }
};

// 16 pixels of read-outs over bars of 98 pixels, which puts the bars' 25 segments exactly four
// pixels apart: segment k (0 = bottom) starts at row 16 + 96 - 4k.
constexpr int viewWidth = 127, viewHeight = 16 + 98;

// Each test gets a fresh view in the 127 × 114 layout that the pixel rows and bar positions below
// assume.
struct MeteringViewFixture : ::testing::Test
{
    MeteringViewFixture()
    {
        view.setSize (viewWidth, viewHeight);
        // The delegate is attached before any mouse event, so the first hover already reaches it.
        view.setDelegate (&delegate);
    }

    /** Peak holds, levels and loudness well above the reset level, as after some loud audio. */
    void playLoudly()
    {
        measuring.peakDb[0] = -1.0;
        measuring.peakDb[1] = -3.0;
        measuring.rmsDb[0] = -6.0;
        measuring.rmsDb[1] = -8.0;
        measuring.momentary = -9.0;
        measuring.shortTerm = -10.0;
        // Two channels, so both peak holds and both level bars take these values; the right
        // read-out then shows the mean of the holds, (-1 + -3) / 2 = -2 dB, and the left one the
        // short-term -10 dB.
        view.update (measuring, 2);
    }

    // Samples one pixel inside the bar at the top row of a segment and counts any opacity as lit;
    // for example, segment 0 is read at row 112 and segment 24 at row 16.
    static bool segmentLit (const juce::Image& image, int barX, int segment)
    {
        return image.getPixelAt (barX + 6, 16 + 96 - 4 * segment).getAlpha() > 0;
    }

    TWMeteringView view;
    ScriptedMeasuring measuring;
    RecordingMeteringDelegate delegate;
};

using Calls = std::vector<std::string>;

// Expects per channel the peak and then the RMS, at most two channels, resetPeaks after the
// channel reads whether or not there was new data, and momentary then short-term loudness last.
TEST_F (MeteringViewFixture, ReadsTheMeasuringObjectInAFixedOrder)
{
    const struct { const char* name; int channels; bool newPeakData; Calls calls; } cases[] = {
        { "stereo, new peak data", 2, true,
          { "isPeakResetDone", "getPeak", "getPeakDb 0", "getRmsDb 0", "getPeakDb 1", "getRmsDb 1", "resetPeaks",
            "getMomentaryLoudness", "getShortTermLoudness" } },
        { "mono, no new peak data", 1, false,
          { "isPeakResetDone", "getPeakDb 0", "getRmsDb 0", "resetPeaks", "getMomentaryLoudness", "getShortTermLoudness" } },
        { "more channels than the view has", 6, true,
          { "isPeakResetDone", "getPeak", "getPeakDb 0", "getRmsDb 0", "getPeakDb 1", "getRmsDb 1", "resetPeaks",
            "getMomentaryLoudness", "getShortTermLoudness" } },
        { "no channels", 0, false,
          { "isPeakResetDone", "resetPeaks", "getMomentaryLoudness", "getShortTermLoudness" } },
    };

    // Only the recorded calls are cleared; the view keeps its state between cases, which does not
    // matter because only the order is compared.
    for (const auto& c : cases)
    {
        measuring.calls.clear();
        measuring.newPeakData = c.newPeakData;
        view.update (measuring, c.channels);
        EXPECT_EQ (c.calls, measuring.calls) << c.name;
    }
}

// Traced: 0.8 is taken, then falls to 0.795 and 0.79 without new data; 0.012 replaces it and falls
// to 0.007 and 0.002; 0.002 - 0.005 would be negative, so it stops at 0; a NaN peak with new data
// also leaves 0.
TEST_F (MeteringViewFixture, MoonValueTakesNewPeakDataAndOtherwiseFallsBy0_005)
{
    const struct { bool newPeakData; double peak; double moonValue; } updates[] = {
        { true, 0.8, 0.8 },
        { false, 0.3, 0.795 },   // the peak is not read without new data
        { false, 0.3, 0.79 },
        { true, 0.012, 0.012 },  // new data replaces the value even when it is lower
        { false, 0.0, 0.007 },
        { false, 0.0, 0.002 },
        { false, 0.0, 0.0 },     // never below 0
        { false, 0.0, 0.0 },
        { true, std::nan (""), 0.0 },
    };

    for (const auto& u : updates)
    {
        measuring.newPeakData = u.newPeakData;
        measuring.peak = u.peak;
        view.update (measuring, 2);
        EXPECT_NEAR (u.moonValue, view.getMoonValue(), 1.0e-12) << "peak " << u.peak;
    }
}

// Holds keep each channel's maximum, and NaN input leaves every held value alone; the right
// read-out is the mean of the two holds, e.g. (-10 + -20) / 2 = -15 dB, and the left one the
// highest short-term loudness.
TEST_F (MeteringViewFixture, HoldsTheHighestPeaksAndShortTermLoudness)
{
    const struct { double peakDb[2]; double shortTerm; double hold[2]; double maximumShortTerm; const char* left; const char* right; } updates[] = {
        { { -10.0, -20.0 }, -30.0, { -10.0, -20.0 }, -30.0, "-30.00dB", "-15.00dB" },
        { { -15.0, -5.0 }, -20.0, { -10.0, -5.0 }, -20.0, "-20.00dB", "-7.50dB" },
        { { -40.0, -40.0 }, -35.0, { -10.0, -5.0 }, -20.0, "-20.00dB", "-7.50dB" },
        { { std::nan (""), std::nan ("") }, std::nan (""), { -10.0, -5.0 }, -20.0, "-20.00dB", "-7.50dB" },
    };

    for (const auto& u : updates)
    {
        measuring.peakDb[0] = u.peakDb[0];
        measuring.peakDb[1] = u.peakDb[1];
        measuring.shortTerm = u.shortTerm;
        view.update (measuring, 2);
        EXPECT_EQ (u.hold[0], view.getPeakHold (0));
        EXPECT_EQ (u.hold[1], view.getPeakHold (1));
        EXPECT_EQ (u.maximumShortTerm, view.getMaximumShortTerm());
        EXPECT_EQ (juce::String (u.left), view.getLeftReadout());
        EXPECT_EQ (juce::String (u.right), view.getRightReadout());
    }
}

// With one channel the second channel's 6 dB peak is never read: its hold stays at the reset
// level, the right read-out shows the first hold alone, and both level bars show the first
// channel's RMS.
TEST_F (MeteringViewFixture, MonoShowsTheFirstChannelsPeakAndLevelOnBothBars)
{
    measuring.peakDb[0] = -3.0;
    measuring.peakDb[1] = 6.0;
    measuring.rmsDb[0] = -12.0;
    measuring.rmsDb[1] = 0.0;
    view.update (measuring, 1);

    EXPECT_EQ (juce::String ("-3.00dB"), view.getRightReadout());
    EXPECT_EQ (TWMeteringView::resetLevel, view.getPeakHold (1));
    EXPECT_FLOAT_EQ (-12.0f, view.getLeftMeter().getLevel());
    EXPECT_FLOAT_EQ (-12.0f, view.getRightMeter().getLevel());
}

// The bars jump up to a new level at once but fall by only 1 dB per update, so -9 becomes -10 and
// not -200.
TEST_F (MeteringViewFixture, FeedsMomentaryLoudnessAndChannelLevelsToTheBars)
{
    playLoudly();
    EXPECT_FLOAT_EQ (-9.0f, view.getLoudnessMeter().getLevel());
    EXPECT_FLOAT_EQ (-6.0f, view.getLeftMeter().getLevel());
    EXPECT_FLOAT_EQ (-8.0f, view.getRightMeter().getLevel());

    // The bars fall by 1 dB per update after the audio stops.
    measuring.rmsDb[0] = measuring.rmsDb[1] = -100.0;
    measuring.momentary = -200.0;
    view.update (measuring, 2);
    EXPECT_FLOAT_EQ (-10.0f, view.getLoudnessMeter().getLevel());
    EXPECT_FLOAT_EQ (-7.0f, view.getLeftMeter().getLevel());
    EXPECT_FLOAT_EQ (-9.0f, view.getRightMeter().getLevel());

    // Bars at x 26 (loudness), 80 (left), 98 (right); -7 dB lights 21 segments, -9 dB 20.
    const auto image = snapshot (view);
    // 21 lit segments means segments 0 to 20, so the loop checks that segment lit - 1 is drawn and
    // segment lit is not.
    const struct { int barX; int lit; } bars[] = { { 26, 20 }, { 80, 21 }, { 98, 20 } };

    for (const auto& bar : bars)
    {
        EXPECT_TRUE (segmentLit (image, bar.barX, bar.lit - 1)) << "bar at " << bar.barX;
        EXPECT_FALSE (segmentLit (image, bar.barX, bar.lit)) << "bar at " << bar.barX;
    }
}

// Disabled bars ignore the measured levels and sink 1 dB per update to a floor of -66, which
// loudness reaches at update 57 and the left bar at update 60, both well within the 70 updates.
TEST_F (MeteringViewFixture, DisabledBarsFallToTheirMinimumAtOneDecibelPerUpdate)
{
    playLoudly();
    view.setMetersEnabled (false);

    for (int update = 1; update <= 70; ++update)
    {
        view.update (measuring, 2);
        EXPECT_FLOAT_EQ (std::max (-66.0f, -9.0f - (float) update), view.getLoudnessMeter().getLevel()) << update;
        EXPECT_FLOAT_EQ (std::max (-66.0f, -6.0f - (float) update), view.getLeftMeter().getLevel()) << update;
        EXPECT_FLOAT_EQ (std::max (-66.0f, -8.0f - (float) update), view.getRightMeter().getLevel()) << update;
    }

    // The read-outs go on measuring.
    EXPECT_EQ (juce::String ("-2.00dB"), view.getRightReadout());

    // One update after re-enabling, the left bar is back at the measured -6 dB from -66, so the 1
    // dB limit applies only when falling.
    view.setMetersEnabled (true);
    view.update (measuring, 2);
    EXPECT_FLOAT_EQ (-6.0f, view.getLeftMeter().getLevel());
}

// The reset sets all five held values to -60 and both read-outs to "-inf dB", while the bars keep
// their levels of -6 and -9 dB.
TEST_F (MeteringViewFixture, ResetButtonActionClearsTheHeldValuesButNotTheBars)
{
    playLoudly();
    view.resetReadouts();

    EXPECT_EQ (-60.0, view.getPeakHold (0));
    EXPECT_EQ (-60.0, view.getPeakHold (1));
    EXPECT_EQ (-60.0, view.getMomentary());
    EXPECT_EQ (-60.0, view.getShortTerm());
    EXPECT_EQ (-60.0, view.getMaximumShortTerm());
    EXPECT_EQ (juce::String ("-inf dB"), view.getLeftReadout());
    EXPECT_EQ (juce::String ("-inf dB"), view.getRightReadout());
    EXPECT_FLOAT_EQ (-6.0f, view.getLeftMeter().getLevel());
    EXPECT_FLOAT_EQ (-9.0f, view.getLoudnessMeter().getLevel());
}

// -59.95 and everything below it, minus infinity and NaN read "-inf dB"; otherwise the text has
// two decimals and "dB" with no space, e.g. -12.346 rounds to "-12.35dB".
TEST (MeteringViewText, ReadoutShowsTwoDecimalsAndDbOrMinusInfinity)
{
    const struct { double value; const char* text; } cases[] = {
        { -59.95, "-inf dB" },
        { -100.0, "-inf dB" },
        { -std::numeric_limits<double>::infinity(), "-inf dB" },
        { std::nan (""), "-inf dB" },
        { -59.9, "-59.90dB" },
        { -12.346, "-12.35dB" },
        { -0.5, "-0.50dB" },
        { 0.0, "0.00dB" },
        { 1.5, "1.50dB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.text), TWMeteringView::readoutText (c.value)) << c.value;
}

TEST_F (MeteringViewFixture, PaintsTheReadoutsOnlyWhenShowingText)
{
    playLoudly();

    // Counts non-transparent pixels in the 16-row read-out strip, readoutWidth pixels wide,
    // starting at the given x.
    auto textPixels = [this] (int left)
    {
        const auto image = snapshot (view);
        int count = 0;

        for (int y = 0; y < 16; ++y)
            for (int x = left; x < left + TWMeteringView::readoutWidth; ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return count;
    };

    EXPECT_GT (textPixels (0), 20);
    // The right read-out strip is probed from x 63 (127 - 64).
    EXPECT_GT (textPixels (viewWidth - 64), 20);

    // With the text off both strips must be fully transparent, so nothing else may draw in them.
    view.setShowText (false);
    EXPECT_EQ (0, textPixels (0));
    EXPECT_EQ (0, textPixels (viewWidth - 64));
}

//==============================================================================
// Clicks arrive as real mouse events through a window of the view's own.
struct MeteringViewClickFixture : MeteringViewFixture
{
    // Each click test starts loud so that a reset is visible against the -60 dB reset level.
    MeteringViewClickFixture() { playLoudly(); }

    bool peakHoldsReset() const { return view.getPeakHold (0) == -60.0 && view.getPeakHold (1) == -60.0; }
    bool shortTermReset() const { return view.getMaximumShortTerm() == -60.0; }

    // Built on the view, which the driver places in a window of its own, so clicks arrive as real
    // mouse events.
    gui_test::MouseDriver mouse { view };
};

TEST_F (MeteringViewClickFixture, ClickResetsTheHalfWhereTheButtonIsReleased)
{
    // The halves meet at x = 63.5 in the 127-pixel view.
    const struct { const char* name; float pressX; float releaseX; bool peaksReset; bool shortTermReset; } cases[] = {
        { "right half", 100.0f, 100.0f, true, false },
        { "first pixel of the right half", 64.0f, 64.0f, true, false },
        { "left half", 20.0f, 20.0f, false, true },
        { "last pixel of the left half", 63.0f, 63.0f, false, true },
        { "pressed left, released right", 20.0f, 110.0f, true, false },
        { "pressed right, released left", 110.0f, 20.0f, false, true },
        { "released outside the view", 100.0f, 140.0f, false, false },
    };

    for (const auto& c : cases)
    {
        // Played again for every case because the previous case's click may have reset the values.
        playLoudly();
        // The release point decides: a release right of 63.5 resets the peak holds and drops both
        // level bars to -66, a release left of it resets the short-term maximum and drops the
        // loudness bar to -66, and a release at x 140, outside the view, resets nothing.
        mouse.dragFromTo (view, { c.pressX, 60.0f }, { c.releaseX, 60.0f });

        EXPECT_EQ (c.peaksReset, peakHoldsReset()) << c.name;
        EXPECT_EQ (c.peaksReset, view.getLeftMeter().getLevel() == -66.0f) << c.name;
        EXPECT_EQ (c.peaksReset, view.getRightMeter().getLevel() == -66.0f) << c.name;
        EXPECT_EQ (juce::String (c.peaksReset ? "-inf dB" : "-2.00dB"), view.getRightReadout()) << c.name;
        EXPECT_EQ (c.shortTermReset, shortTermReset()) << c.name;
        EXPECT_EQ (c.shortTermReset, view.getLoudnessMeter().getLevel() == -66.0f) << c.name;
        EXPECT_EQ (juce::String (c.shortTermReset ? "-inf dB" : "-10.00dB"), view.getLeftReadout()) << c.name;
    }
}

// Pressing alone must change neither the holds nor the bars; the reset comes with the release.
TEST_F (MeteringViewClickFixture, NothingIsResetBeforeTheButtonIsReleased)
{
    mouse.move (view, { 100.0f, 60.0f });
    mouse.down (view, { 100.0f, 60.0f });
    EXPECT_FALSE (peakHoldsReset());
    EXPECT_FLOAT_EQ (-6.0f, view.getLeftMeter().getLevel());

    mouse.up (view, { 100.0f, 60.0f });
    EXPECT_TRUE (peakHoldsReset());
}

// The bars do not take the click for themselves; the half the click lands in decides what is
// reset, as elsewhere.
TEST_F (MeteringViewClickFixture, ClickOnABarResetsLikeAClickBesideIt)
{
    // The left bar (x 80..92) lies in the right half, the loudness bar (x 26..38) in the left.
    mouse.click (view, { 85.0f, 100.0f });
    EXPECT_TRUE (peakHoldsReset());
    mouse.click (view, { 30.0f, 100.0f });
    EXPECT_TRUE (shortTermReset());
}

// No call comes from the update before the mouse arrives or from the update after it has left; in
// between the delegate must see entered, three hovered and exited, in that order.
TEST_F (MeteringViewClickFixture, TellsTheDelegateAboutHoveringAndEveryUpdateWhileHovered)
{
    view.update (measuring, 2);
    mouse.move (view, { 50.0f, 50.0f });
    view.update (measuring, 2);
    view.update (measuring, 2);
    mouse.move (view, { 90.0f, 80.0f });  // over a bar: still the view
    mouse.leaveWindow();
    view.update (measuring, 2);

    EXPECT_EQ ((Calls { "entered", "hovered", "hovered", "hovered", "exited" }), delegate.calls);
}

//==============================================================================
TEST (MeteringViewWithMeasuring, ShowsALoudSineFromTheRealMeasuringObject)
{
    // 3.2 s of a 1 kHz sine at amplitude 0.9 in both channels: a sample peak of -0.92 dBFS, an RMS
    // level of -3.93 dB and, by the loudness standard's calibration, -0.92 LUFS momentary and
    // short-term loudness.
    TWMeasuring measuring;
    // The sample rate is set before any block is added.
    measuring.updateSampleRate (44100.0);

    constexpr int blockSize = 512;
    std::vector<float> left (blockSize), right (blockSize);
    // The pointer array stays valid because both buffers keep their size and are refilled in place
    // for each block.
    const float* channels[] = { left.data(), right.data() };
    // Runs across blocks so the sine keeps its phase from one block to the next.
    int64_t sample = 0;

    // 3.2 × 44100 = 141120 samples, 141120 / 512 = 275 full blocks, so the last partial block is
    // not played.
    for (int block = 0; block < (int) (3.2 * 44100.0) / blockSize; ++block)
    {
        for (int n = 0; n < blockSize; ++n, ++sample)
            left[(size_t) n] = right[(size_t) n] = 0.9f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sample / 44100.0);

        measuring.addBlock (channels, 2, blockSize);
    }

    TWMeteringView view;
    view.setSize (viewWidth, viewHeight);
    // One update reads everything the measuring object gathered over the 275 blocks.
    view.update (measuring, 2);

    // The moon value takes the linear sample peak, 0.9.
    EXPECT_NEAR (0.9, view.getMoonValue(), 0.001);
    // The unit is cut off before parsing; the loudness values get wider tolerances than the peak.
    EXPECT_NEAR (-0.92, view.getRightReadout().upToFirstOccurrenceOf ("dB", false, false).getDoubleValue(), 0.02);
    EXPECT_NEAR (-0.92, view.getLeftReadout().upToFirstOccurrenceOf ("dB", false, false).getDoubleValue(), 0.3);
    EXPECT_NEAR (-0.92, view.getLoudnessMeter().getLevel(), 0.3);
    EXPECT_NEAR (-3.93, view.getLeftMeter().getLevel(), 0.1);
    EXPECT_NEAR (-3.93, view.getRightMeter().getLevel(), 0.1);

    // -3.93 dB lights the bars up to segment 21 (threshold -8.04 dB, drawn in 0xFFFBBB5B).
    const auto image = snapshot (view);

    // The left and right bars start at x 80 and 98; segment 21 is the top lit one and segment 22
    // is fully transparent.
    for (int barX : { 80, 98 })
    {
        EXPECT_EQ (0xfffbbb5bu, image.getPixelAt (barX + 6, 16 + 96 - 4 * 21).getARGB()) << "bar at " << barX;
        EXPECT_EQ (0u, image.getPixelAt (barX + 6, 16 + 96 - 4 * 22).getARGB()) << "bar at " << barX;
    }

    // The view asked for the peaks to be reset: without a new block the moon value falls.
    view.update (measuring, 2);
    EXPECT_NEAR (0.895, view.getMoonValue(), 0.001);
}
} // namespace
