// vextor-cli gallery: one picture in many modes, side by side on a labelled contact sheet with
// the quality figure of each.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/names.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/picture_setup.h"
#include "cli/settings_options.h"
#include "modes/mode_table.h"
#include "quality/gallery.h"

namespace vextor::cli {

namespace {

constexpr std::string_view kIntro =
    "Usage: vextor-cli gallery INPUT -o SHEET.png [options]\n"
    "\n"
    "Converts a PC picture in many modes (default: every mode) and draws the\n"
    "results side by side, each with its mode number, label and quality figure\n"
    "(mean CIEDE2000 against the fitted picture over the conversion area, and its\n"
    "95th percentile). The figures are also listed on stderr.\n";

// The mode table's groups, by their command-line words and titled as the windows title them.
std::vector<Named<Group>> groupNames() {
    // Built on each call because the groups come from modeGroups() at run time; --group uses the
    // result both to match its word and to list the words in its help.
    std::vector<Named<Group>> out;
    for (const GroupInfo& g : modeGroups()) out.push_back({g.name, g.group, g.title});
    return out;
}

// Table leaves the entries as convertGallery returns them; Quality makes runGallery sort them
// before anything is shown.
enum class Order { Table, Quality };
constexpr Named<Order> kOrderNames[] = {{"modes", Order::Table, "as listed"}, {"quality", Order::Quality, "best first"}};

// Both --modes and --group fill `modes` and replace what was there, so the later of the two on the
// command line wins.
struct Job {
    std::string input, output;
    std::vector<int> modes;  // empty: every mode
    Order order = Order::Table;
    int columns = 4;
    int threads = 0;
    bool replace = false;
    PictureOptions picture;
    ConversionSettings conversion;
};

// "6,14,50-58": numbers and ranges of the mode table; a range takes the modes inside it.
bool readModeList(Job& job, OptionValues& in) {
    auto v = in.value();
    if (!v) return false;
    job.modes.clear();
    size_t start = 0;
    // The test is <= so that an empty item at the very end is still examined: in "6," the second
    // item starts at 2, which is the size of the text.
    while (start <= v->size()) {
        // The min turns "no more commas" into the end of the text; the last step then sets start
        // to size + 1, which ends the loop.
        const size_t comma = std::min(v->find(',', start), v->size());
        const std::string item = v->substr(start, comma - start);
        // The search begins at 1 so that a leading minus stays part of the number. "50-58" splits
        // at 2 into 50 and 58.
        const size_t dash = item.find('-', 1);
        const auto lo = parseInt(item.substr(0, dash));
        const auto hi = dash == std::string::npos ? lo : parseInt(item.substr(dash + 1));
        if (!lo || !hi) return in.error = "--modes expects mode numbers or ranges like 6,14,50-58, got '" + item + "'", false;
        const size_t before = job.modes.size();
        // Items keep the order they were typed in, while the modes inside one range follow the
        // table. Gaps in a range are passed over, and a mode named twice is listed twice.
        for (const ModeEntry& m : modeTable())
            if (m.number >= *lo && m.number <= *hi) job.modes.push_back(m.number);
        // An item that added nothing is refused, be it an unknown number or a reversed range such
        // as 58-50.
        if (job.modes.size() == before) return in.error = "there is no mode " + item, false;
        start = comma + 1;
    }
    return true;
}

bool readGroup(Job& job, OptionValues& in) {
    Group group{};
    if (!in.choice(groupNames(), group)) return false;
    job.modes = modesOf(group);
    return true;
}

// The range of --jobs starts at 1, so the 0 that Job starts with can only mean that no number was
// given.
constexpr Option<Job> kGalleryOptions[] = {
    {"-o, --output", "SHEET.png", "write the contact sheet (PNG)", [](Job& job, OptionValues& in) { return in.text(job.output); }},
    {"--modes", "LIST", "the modes to show, in this order: numbers and ranges, e.g. 6,14,50-58", readModeList},
    {"--group", "NAME", [] { return "the modes of one group: " + orList(notedNamesOf(groupNames())); }, readGroup},
    {"--sort", [] { return joined(namesOf(kOrderNames), "|"); }, "order of the sheet: as listed (default) or best first",
     [](Job& job, OptionValues& in) { return in.choice(kOrderNames, job.order); }},
    {"--columns", "N", "thumbnails per row (default 4)",
     [](Job& job, OptionValues& in) { return in.intValue(1, 16, job.columns); }},
    {"--jobs", "N", "worker threads (default: one per core)",
     [](Job& job, OptionValues& in) { return in.intValue(1, 256, job.threads); }},
    {"--yes", "", "replace an existing sheet", [](Job& job, OptionValues&) { return setFlag(job.replace, true); }},
};

OptionSet optionsOf(Job& job) {
    // The picture and settings tables are tied to their own parts of the job, so they need to know
    // nothing about the gallery.
    OptionSet options(26);
    options.add("Gallery:", kGalleryOptions, job);
    options.add("Picture:", kPictureSetupOptions, job.picture);
    options.add("Settings (defaults as in the converter window):", kSettingsOptions, job.conversion);
    return options;
}

}  // namespace

std::vector<ListedOption> galleryOptions() {
    Job job;
    return optionsOf(job).listing();
}

int runGallery(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    if (auto stop = readArguments(args, "gallery", "INPUT picture", job.input, kIntro, optionsOf(job))) return *stop;
    if (job.output.empty()) return usageError("gallery: -o SHEET.png is required");
    PreparedPicture prepared;
    if (auto error = preparePicture(job.input, job.picture, job.conversion, prepared)) return fail(*error);
    // Each mode starts from the rows the converter shows on choosing it.
    prepared.setup.settingsFor = [&job](int mode) { return settingsForMode(job.conversion, mode); };
    // The settings function set above holds the job by reference, so the job has to stay alive and
    // unchanged while the conversion runs.
    const std::vector<int> modes = job.modes.empty() ? everyMode() : job.modes;
    std::vector<GalleryEntry> entries = convertGallery(prepared.setup, modes, job.threads);
    if (entries.empty()) return fail("gallery: none of the modes converts");
    // Sorted before both the listing and the sheet, so the two show the same order.
    if (job.order == Order::Quality) sortByQuality(entries);

    for (const GalleryEntry& e : entries) {
        // The dereference relies on each entry's mode being in the mode table, which is where
        // readModeList takes its numbers from.
        const ModeEntry& m = *findMode(e.mode);
        // The padded fields and their captions come to 76 characters when each fits its width;
        // snprintf cuts off a line that would outgrow the buffer.
        char line[112];
        std::snprintf(line, sizeof line, "%-4d %-31s blurred %6.2f  mean %6.2f  p95 %6.2f", e.mode, m.label,
                      e.figure.blurred, e.figure.mean, e.figure.p95);
        message(line);
    }
    return writePng(job.output, gallerySheet(entries, job.columns), job.replace) ? kExitDone : kExitNoneDone;
}

}  // namespace vextor::cli
