// Gallery section: the output metering view at several levels, the input LED, the moon meter and
// the limiter's line meter, each over the piece of the window background it sits on in the
// editor, so that bars, needle and dot can be checked against the artwork's scales.

#include "Gallery.h"
#include "TWBackground.h"
#include "TWMeteringView.h"
#include "VMLineMeter.h"
#include "VMMeterLed.h"
#include "VMMoonMeter.h"

namespace
{
/** A rectangle of the window: the window artwork ("Fond.png", twice the window's pixels) under
    it and the background elements of its children, rendered as the editor renders its background.
    Children are placed by their window rectangles. */
struct WindowCrop : juce::Component, TWBackground::Delegate
{
    WindowCrop (const juce::Image& windowArtwork, juce::Rectangle<int> windowArea)
        : artwork (windowArtwork), area (windowArea)
    {
        background.setFillColour (juce::Colour (0xff1d2634));
        background.setDelegate (this);
    }

    template <typename ComponentType>
    ComponentType& place (std::unique_ptr<ComponentType> child, juce::Rectangle<int> windowBounds)
    {
        auto& placed = *child;
        placed.setBounds (windowBounds - area.getPosition());
        addAndMakeVisible (placed);
        children.push_back (std::move (child));
        return placed;
    }

    /** Renders the background again, once every child is in place. */
    void finish() { background.render (*this, getWidth(), getHeight()); }

    void paintBackground (juce::Graphics& g, float, float) override
    {
        if (artwork.isValid())
            g.drawImageTransformed (artwork, juce::AffineTransform::scale (0.5f).translated ((float) -area.getX(), (float) -area.getY()));
    }

    void resized() override { finish(); }
    void paint (juce::Graphics& g) override { background.draw (g, getLocalBounds().toFloat()); }

    juce::Image artwork;
    juce::Rectangle<int> area;
    TWBackground background;
    std::vector<std::unique_ptr<juce::Component>> children;
};

/** A steady signal as the measuring object would report it: a sample peak, an RMS level 3 dB
    lower (a sine's) and loudness at the RMS level; silence reports the measuring floors. */
struct SteadySignal : TWMeasuringGetter
{
    explicit SteadySignal (double peakDb) : peak (peakDb) {}

    bool silent() const { return peak <= -100.0; }
    double getShortTermLoudness() override { return silent() ? -200.0 : peak - 3.0; }
    double getMomentaryLoudness() override { return getShortTermLoudness(); }
    double getIntegratedLoudness() override { return getShortTermLoudness(); }
    double getRmsDb (int) override { return silent() ? -100.0 : peak - 3.0; }
    double getPeakDb (int) override { return peak; }
    double getPeak() override { return silent() ? 0.0 : std::pow (10.0, peak / 20.0); }
    bool isPeakResetDone() override { return true; }
    void resetPeaks() override {}
    bool isLoudnessEnabled() override { return true; }
    bool isLevelEnabled() override { return true; }

    double peak;
};

// Window rectangles of the meters and the crops shown around them.
const juce::Rectangle<int> outputArea { 850, 40, 145, 175 };
const juce::Rectangle<int> meteringViewBounds { 858, 48, 127, 118 };
const juce::Rectangle<int> lineMeterBounds { 870, 207, 112, 1 };
const juce::Rectangle<int> ledArea { 176, 138, 27, 27 };
const juce::Rectangle<int> ledBounds { 186, 148, 7, 7 };
const juce::Rectangle<int> moonArea { 360, 214, 120, 66 };
const juce::Rectangle<int> moonBounds { 368, 222, 104, 52 };
const juce::Rectangle<int> lineArea { 862, 199, 128, 17 };

GallerySection::Registration section { "Meters: output metering, input LED, moon meter, limiter line", 40, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    const auto windowArtwork = context.image ("Fond.png");
    const auto readoutFont = context.font (AssetFonts::robotoCondensedLight, 15.0f);
    constexpr int gap = 14, labelHeight = 28;
    int x = 0, y = 0;

    auto addCrop = [&] (juce::Rectangle<int> windowArea, const juce::String& caption) -> WindowCrop&
    {
        auto& crop = page->own (std::make_unique<WindowCrop> (windowArtwork, windowArea), { x, y, windowArea.getWidth(), windowArea.getHeight() });
        page->label (caption, { x - gap / 2, y + windowArea.getHeight() + 3, windowArea.getWidth() + gap, labelHeight });
        x += windowArea.getWidth() + gap;
        return crop;
    };

    auto addMeteringView = [&] (WindowCrop& crop, double peakDb, float lineImpact, bool bypassed)
    {
        auto& view = crop.place (std::make_unique<TWMeteringView>(), meteringViewBounds);
        view.font = readoutFont;
        SteadySignal signal (peakDb);

        for (int update = 0; update < 10; ++update)
            view.update (signal, 2);

        if (bypassed)
        {
            // Global bypass a third of a second after loud audio: the bars are on their way down.
            view.setMetersEnabled (false);

            for (int update = 0; update < 20; ++update)
                view.update (signal, 2);
        }

        auto& line = crop.place (std::make_unique<VMLineMeter>(), lineMeterBounds);
        line.impact = lineImpact;
        crop.finish();
    };

    // Output metering at four levels (sample peak; RMS and loudness 3 dB below), and bypassed.
    const struct { double peakDb; float lineImpact; const char* caption; } levels[] = {
        { -200.0, 0.0f, "silence" },
        { -18.0, 0.0f, "-18 dB peak" },
        { -6.0, 0.1f, "-6 dB peak" },
        { 1.0, 0.45f, "+1 dB peak, limiter working" },
    };

    for (const auto& level : levels)
        addMeteringView (addCrop (outputArea, level.caption), level.peakDb, level.lineImpact, false);

    addMeteringView (addCrop (outputArea, "global bypass: bars falling"), -3.0, 0.0f, true);
    const auto width = x - gap;

    // The input LED at window size, by squared input peak.
    x = 0;
    y += outputArea.getHeight() + labelHeight + gap;
    const struct { float value; const char* caption; } ledValues[] = {
        { 0.0f, "0" }, { 0.05f, "0.05" }, { 0.1f, "0.1" }, { 0.5f, "0.5" }, { 0.85f, "0.85" },
        { 0.9f, "0.9" }, { 1.0f, "1.0" }, { 1.2f, "1.2" },
    };

    for (const auto& led : ledValues)
    {
        auto& crop = addCrop (ledArea, juce::String ("LED ") + led.caption);
        crop.place (std::make_unique<VMMeterLed>(), ledBounds).setValueImmediately (led.value);
        crop.finish();
    }

    auto& bypassedLed = addCrop (ledArea, "LED 1.2, bypass");
    auto& disabledLed = bypassedLed.place (std::make_unique<VMMeterLed>(), ledBounds);
    disabledLed.setValueImmediately (1.2f);
    disabledLed.setEnabled (false);
    bypassedLed.finish();

    // The moon meter over its half circle, rendered into the background as in the editor.
    x = 0;
    y += ledArea.getHeight() + labelHeight + gap;
    const auto halfCircle = context.image ("halvcirkel.png");
    const struct { float needle; const char* caption; } needles[] = {
        { 0.0f, "needle 0" }, { 0.5f, "needle 0.5" }, { 2.0f / 3.0f, "needle 2/3" }, { 0.9f, "needle 0.9" }, { 1.5f, "needle 1.5 (limit)" },
    };

    for (const auto& needle : needles)
    {
        auto& crop = addCrop (moonArea, needle.caption);
        auto& moon = crop.place (std::make_unique<VMMoonMeter>(), moonBounds);
        moon.setImage (halfCircle);
        moon.setNeedle (needle.needle);
        crop.finish();
    }

    // The limiter's line meter by activity.
    x = 0;
    y += moonArea.getHeight() + labelHeight + gap;

    for (auto impact : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        auto& crop = addCrop (lineArea, "line " + juce::String (impact, 2));
        crop.place (std::make_unique<VMLineMeter>(), lineMeterBounds).impact = impact;
        crop.finish();
    }

    page->setSize (juce::jmax (width, x - gap), y + lineArea.getHeight() + labelHeight);
    return page;
} };
} // namespace
