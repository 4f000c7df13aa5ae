// vextor-cli animate: the animation's saving run without the window. Frames may be converted
// on several threads; they are saved in frame order from the workspace that converted them,
// so the files are the ones a single thread writes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "anim/anim_run.h"
#include "anim/animation_input.h"
#include "anim/frame_pipeline.h"
#include "base/memory_budget.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/names.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/settings_options.h"
#include "cli/video_options.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "picture/decode.h"
#include "zx/workspace.h"

namespace vextor::cli {

namespace {

// Turns the command line into a Job, the Job into an AnimRunSetup, and drives one AnimationRun
// with it. On one thread the run's next() handles each frame in full. On several, convertBatch
// loads a batch in order and converts it in parallel, after which the main thread saves it in
// order and reports each frame to the run. Both paths end in finish(), and the exit status is 0
// only if no frame and no closing step failed.
constexpr std::string_view kIntro =
    "Usage: vextor-cli animate INPUT [options]\n"
    "\n"
    "Converts every frame of an animation with the same mode and settings and saves each one\n"
    "as 000000001.scr, 000000002.scr ... (or .bmp, .png, .jpg), or all of them into one tape\n"
    "file. INPUT is an uncompressed 24-bit 256x192 AVI or any video the FFmpeg libraries\n"
    "read (MP4, WebM, MKV, MOV, animated GIF, compressed AVI), whose frames are fitted as a\n"
    "picture is.\n";

struct Job {
    std::string input, output;
    std::optional<SaveFormat> format;
    SaveOptions save;
    ConversionSettings conversion;
    int mode = 0;
    int threads = 1;
    std::optional<uint32_t> seed;
    bool replace = false;
    bool outputGiven = false;  // -o '' is a refused name, not a missing option
    VideoInput video;
    int64_t memoryBudget = kDefaultMemoryBudget;
};

// Refuses a mode at parse time if the animation cannot use it. The comma expression in the return
// stores the message and then yields false, which is how a handler rejects its value.
bool applyMode(Job& job, OptionValues& in) {
    if (!readMode(in, job.mode)) return false;
    if (!convertsFrames(job.mode))
        return in.error = "mode " + std::to_string(job.mode) + " is not offered for animations", false;
    return true;
}

bool applyFormat(Job& job, OptionValues& in) {
    in.offer(namesOf(kSaveFormatNames));
    auto v = in.value();
    if (!v) return false;
    job.format = saveFormatNamed(*v);
    if (!job.format)
        return in.error = "--format expects " + orList(namesOf(kSaveFormatNames)) + ", got '" + *v + "'", false;
    return true;
}

// The mode groups with conversions the animation does not offer, by their titles.
std::string modeHelp() {
    std::vector<std::string> refused;
    for (const ModeEntry& m : modeTable()) {
        const std::string title = unbroken(std::string("\"") + groupInfo(m.group).title + "\"");
        // A title is listed once, however many of its modes are refused, and one refused mode is
        // enough to list it. Modes without a chain are passed over, as they convert nothing.
        if (m.chain && !convertsFrames(m.number) && std::find(refused.begin(), refused.end(), title) == refused.end())
            refused.push_back(title);
    }
    return "conversion mode (default 0); the groups " + andList(refused) + " are not offered for animations";
}

constexpr Option<Job> kOwnOptions[] = {
    {"-o, --output", "DIR|OUT.tap|OUT.tzx",
     "folder for the frame files (created if missing; default\n"
     "the current one), or the tape file that holds every frame",
     [](Job& job, OptionValues& in) { return setFlag(job.outputGiven, true) && in.text(job.output); }},
    {"--format", "F",
     [] {
         return orList(namesOf(kSaveFormatNames)) + " (default: tap or tzx for an OUT of\nthat extension, raw otherwise)";
     },
     applyFormat},
    {"--yes", "", "replace existing files", [](Job& job, OptionValues&) { return setFlag(job.replace, true); }},
    {"--no-clobber", "", "never replace existing files (the default)",
     [](Job& job, OptionValues&) { return setFlag(job.replace, false); }},
    {"--threads", "N",
     "convert frames on up to N threads (default 1) while the next ones\n"
     "are decoded; frames that convert in a few milliseconds or less\n"
     "stay on one thread. The files are the same",
     [](Job& job, OptionValues& in) { return in.intValue(1, 64, job.threads); }},
    {"--seed", "N", "seed of the random dither; frame n starts from N + n - 1",
     [](Job& job, OptionValues& in) { return readSeed(in, job.seed); }},
    {"--max-memory", "MB",
     "memory budget of the run (default 256): an uncompressed AVI read\n"
     "whole, or video frames (with the frames converted aside), larger\n"
     "than it are refused",
     [](Job& job, OptionValues& in) { return readMaxMemory(in, job.memoryBudget); }},
    {"--mode", "N", modeHelp, applyMode},
};

// Gives each table its own part of the job to fill. animateOptionNames uses this same set, so the
// names it lists are the ones the command parses.
OptionSet optionsOf(Job& job) {
    OptionSet options(26);
    options.add("Output:", kOwnOptions, job);
    options.add("Video input:", kVideoOptions, job.video);
    options.add("Settings (defaults as in the converter window):", kSettingsOptions, job.conversion);
    options.add("Frame files:", kRawOptions, job.save);
    return options;
}

// A failure's text naming the file it is about: the input, unless it names that or an output.
std::string namingInput(const std::string& input, const std::filesystem::path& outputDir, const std::string& text) {
    if (text.find(input) != std::string::npos || text.find(outputDir.string()) != std::string::npos) return text;
    return input + ": " + text;
}

}  // namespace

std::vector<ListedOption> animateOptions() {
    Job job;
    return optionsOf(job).listing();
}

int runAnimate(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    if (auto stop = readArguments(args, "animate", "INPUT animation", job.input, kIntro, optionsOf(job))) return *stop;
    job.conversion.settings = settingsForMode(job.conversion, job.mode);

    namespace fs = std::filesystem;
    const std::string outExt = extensionOf(job.output);
    SaveFormat format = job.format.value_or(SaveFormat::Raw);
    if (!job.format && (outExt == "tap" || outExt == "tzx")) format = *saveFormatNamed(outExt);
    const bool tape = format == SaveFormat::Tap || format == SaveFormat::Tzx;
    AnimRunSetup setup;
    setup.mode = job.mode;
    setup.settings = job.conversion.settings;
    setup.save = job.save;
    setup.save.format = format;
    normaliseSaveOptions(setup.save);
    setup.seed = job.seed ? *job.seed : std::random_device{}();
    fs::path out = job.output.empty() ? fs::path(".") : fs::path(job.output);
    if (tape) {
        // The container takes the file name without its extension, as "PC-Container file name".
        std::string name = out.filename().string();
        if (outExt == "tap" || outExt == "tzx") name.resize(name.size() - 4);
        if (job.output.empty()) name = fs::path(job.input).stem().string();
        setup.save.fileName = name;
        setup.dir = fs::absolute(out).parent_path();
        if (job.output.empty()) setup.dir = fs::current_path();
    } else {
        setup.dir = fs::absolute(out);
    }
    // A frame folder may be "." or "..", a tape needs a name.
    if ((job.outputGiven && job.output.empty()) || (tape && (setup.save.fileName.empty() || setup.save.fileName == "." ||
                                                             setup.save.fileName == "..")))
        return usageError("'" + job.output + "': " + std::string(kNameNotValidText));

    // A video's frames are held from the process's budget for the whole run.
    processMemoryBudget().setTotal(job.memoryBudget);
    const BudgetScope budget(processMemoryBudget());
    AnimationInput input = openAnimation(job.input, job.video);
    if (!input.source) return fail(namingInput(job.input, setup.dir, input.error));
    // The frame folder is made only for an input that will fill it.
    if (!tape)
        if (auto problem = makeFolder(setup.dir)) return fail(*problem);

    Reporter reporter = consoleReporter(job.replace);
    reporter.status = nullptr;  // one line per frame is enough
    reporter.error = [&job, &setup, say = reporter.error](const std::string& text) {
        say(namingInput(job.input, setup.dir, text));
    };
    Workspace ws;
    AnimationRun run(*input.source, ws, setup, reporter);
    // The preview the window shows before the run: frame 1 converted once, which is also the
    // state every frame's conversion starts from.
    double previewMs = 0;
    if (run.loadFrame(ws, 1)) {
        const auto start = std::chrono::steady_clock::now();
        convertFrame(ws, normaliseSettings(setup.settings), setup.mode);
        previewMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (!run.start().saved) return kExitNoneDone;
    ProgressBar progress(run.frameCount(), progressWanted());

    // A truncated file or a failed save ends the run; what was saved so far stays.
    bool stopped = false;
    int saved = 0;
    // Frames converted aside hold their decoded pictures too, from the same budget.
    const RgbImage* firstPicture = input.source->lastPicture();
    const int64_t heldBytes =
        firstPicture ? int64_t(FramePipeline::framesHeld(job.threads)) * int64_t(firstPicture->pixels.size()) * 4 : 0;
    if (!worthConvertingAside(job.threads, previewMs) || !BudgetScope::take(heldBytes)) {
        while (!run.done()) {
            const FrameOutcome f = run.next();
            if (f.status != FrameStatus::Saved) {
                stopped = true;
                break;
            }
            detail(animProgressTitle(f.frame, run.frameCount()));
            progress.update(++saved);
        }
    } else {
        // Decoding, converting and saving overlap: frames are saved in order as they come.
        FramePipeline frames(run, ws, job.threads);
        for (int n = 1; n <= run.frameCount() && !stopped; ++n) {
            Workspace* converted = frames.take(n);
            if (!converted) {
                run.endTruncated(n);
                stopped = true;
            } else if (!run.saveRunFrame(*converted, n).saved) {
                run.advanceTo(n, true);
                stopped = true;
            } else {
                run.advanceTo(n, false);
                frames.release(n);
                detail(animProgressTitle(n, run.frameCount()));
                progress.update(++saved);
            }
        }
    }
    progress.finish();
    const SaveResult closed = run.finish();
    if (stopped || !closed.saved || run.failures() > 0) return exitCodeFor(closed.saved ? saved : 0, 1);
    message(std::string(kAnimFinishedText));
    return kExitDone;
}

}  // namespace vextor::cli
