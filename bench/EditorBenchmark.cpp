// The window's cost on the message thread: painting the whole editor into an image at 100 % and
// 200 % zoom (the background is pre-rendered once per size, so this is the controls' own drawing
// over one blit), and one 16 ms timer tick with the meters moving on real audio. Reports
// milliseconds per frame, per tick and per tick's repaint, and the share of one core a running
// window takes (the timer runs every 16 ms). A full-window paint is the upper bound of a frame; a
// running window repaints only what moved (needs a display: scripts/headless.sh).

#include "ValmoraAudioProcessor.h"
#include "ValmoraAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace juce
{
// JUCE's own single step of the message loop (what runDispatchLoop repeats).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** A data root holding the built archive, so the window draws its real artwork. */
struct InstalledAssets
{
    InstalledAssets()
    {
        root = juce::File::createTempFile ("valmora-editor-bench");
        const auto appdata = root.getChildFile ("common/Tarnwick/Valmora/appdata");
        appdata.createDirectory();
        juce::File (VALMORA_ASSET_ARCHIVE).copyFileTo (appdata.getChildFile ("Assets.twa"));
        setenv ("VALMORA_DATA_ROOT", root.getFullPathName().toRawUTF8(), 1);
    }

    ~InstalledAssets() { root.deleteRecursively(); }

    juce::File root;
};

struct Scene
{
    Scene()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        for (int index = 12; index <= 21; ++index)
            processor.getParameters()[(size_t) index]->setValueNotifyingHost (0.5f);

        editor.reset (dynamic_cast<ValmoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    ~Scene() { processor.editorBeingDeleted (editor.get()); }

    /** Some programme through the processor, so meters, LED, needle and tails have work to do. */
    void playBlock()
    {
        for (int n = 0; n < block.getNumSamples(); ++n, phase += 0.0287)
        {
            const auto sample = (float) (0.8 * std::sin (phase) * (0.6 + 0.4 * std::sin (phase * 0.001)));
            block.setSample (0, n, sample);
            block.setSample (1, n, -sample);
        }

        processor.processBlock (block, midi);
    }

    InstalledAssets assets;
    juce::ScopedJuceInitialiser_GUI juce;
    ValmoraAudioProcessor processor;
    std::unique_ptr<ValmoraAudioProcessorEditor> editor;
    juce::AudioBuffer<float> block { 2, 512 };
    juce::MidiBuffer midi;
    double phase = 0.0;
};

/** Milliseconds per iteration of the timed loop, as a plain counter. */
struct Stopwatch
{
    void start() { began = std::chrono::steady_clock::now(); }
    void stop() { elapsed += std::chrono::steady_clock::now() - began; }

    double millisecondsPer (benchmark::IterationCount iterations) const
    {
        return std::chrono::duration<double, std::milli> (elapsed).count() / (double) std::max<benchmark::IterationCount> (iterations, 1);
    }

    std::chrono::steady_clock::time_point began;
    std::chrono::steady_clock::duration elapsed {};
};

void paintWholeWindow (benchmark::State& state)
{
    Scene scene;
    const auto zoom = (float) state.range (0) / 100.0f;
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (1024 * zoom), juce::roundToInt (412 * zoom), true);
    Stopwatch stopwatch;

    for (int tick = 0; tick < 30; ++tick)
    {
        scene.playBlock();
        scene.editor->refreshFromProcessor();
    }

    for (auto _ : state)
    {
        stopwatch.start();
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (zoom));
        scene.editor->paintEntireComponent (g, true);
        stopwatch.stop();
        benchmark::DoNotOptimize (frame.getPixelAt (512, 206));
    }

    state.counters["ms_per_frame"] = stopwatch.millisecondsPer (state.iterations());
}

/** One timer tick with the meters moving (without the repaints it asks for). */
void timerTick (benchmark::State& state)
{
    Scene scene;
    Stopwatch stopwatch;

    for (auto _ : state)
    {
        scene.playBlock();
        stopwatch.start();
        scene.editor->refreshFromProcessor();
        stopwatch.stop();
    }

    state.counters["ms_per_tick"] = stopwatch.millisecondsPer (state.iterations());
}

/** What a running window costs the host's message thread: the window on the X server at a zoom,
    audio streaming through the processor in real time on a thread of its own, and the message
    loop running the editor's timer and repaints for three seconds. Reports the message thread's
    CPU time as a share of one core. */
void runningWindow (benchmark::State& state)
{
    Scene scene;
    juce::Desktop::getInstance().setGlobalScaleFactor ((float) state.range (0) / 100.0f);
    scene.editor->addToDesktop (0);
    scene.editor->setVisible (true);

    const auto threadCpuSeconds = []
    {
        timespec time {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return (double) time.tv_sec + (double) time.tv_nsec * 1.0e-9;
    };

    for (auto _ : state)
    {
        std::atomic<bool> running { true };
        std::thread audio ([&]
        {
            while (running.load())
            {
                scene.playBlock();
                std::this_thread::sleep_for (std::chrono::microseconds (10667));   // 512 frames at 48 kHz
            }
        });

        const auto cpuBefore = threadCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();

        for (const auto end = juce::Time::getMillisecondCounter() + 3000; juce::Time::getMillisecondCounter() < end;)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        const auto cpu = threadCpuSeconds() - cpuBefore;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 1.0e-3;
        running = false;
        audio.join();
        state.SetIterationTime (wall);
        state.counters["core_percent"] = cpu / wall * 100.0;
    }

    scene.editor->removeFromDesktop();
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}
} // namespace

BENCHMARK (paintWholeWindow)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (timerTick)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (runningWindow)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond)->Iterations (1)->UseManualTime();
