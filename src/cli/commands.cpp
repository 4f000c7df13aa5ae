/*
 * Keeps the subcommands in one constant table, from which both the lookup by name and the usage
 * text are made. A row ties a name to its run function and to the function listing its options, so
 * a command added there is found and shown in the help without further changes here.
 */
#include "cli/commands.h"

#include "cli/options.h"

namespace vextor::cli {

namespace {

// The table has static storage, so the span and the row pointers handed out below stay valid for
// the whole run. The usage shows the rows in this order.
constexpr Command kCommands[] = {
    {"modes", "", "list the conversion modes (number, group, label, screen kind)", runModes, messageOptions},
    {"convert", "INPUT [opts]", "convert a PC picture (BMP, PNG, JPEG, GIF, IFF) into a screen", runConvert,
     convertOptions},
    {"info", "FILE", "recognise a screen file: its kind and description", runInfo, messageOptions},
    {"view", "FILE -o OUT", "show a screen file as a picture, or save it again in another format", runView,
     viewOptions},
    {"animate", "INPUT",
     "convert every frame of a video (any the FFmpeg libraries read, or an\nuncompressed 256x192 AVI) into numbered screen files or one tape", runAnimate,
     animateOptions},
    {"export", "SCREENFILE",
     "write the part of a screen inside --window as graphic data (raw\ncode, tape or assembler source), as the editor's block export does",
     runExport, exportOptions},
    {"gallery", "INPUT -o SHEET.png",
     "convert a picture in many modes (default: all) onto one labelled\ncontact sheet, with the quality figure of each", runGallery,
     galleryOptions},
};

}  // namespace

// No table is added to the set, so the listing holds just what OptionSet brings by itself.
std::vector<ListedOption> messageOptions() { return OptionSet(24).listing(); }

std::span<const Command> commands() { return kCommands; }

// The name must match exactly; an unknown or empty one gives nullptr, which the caller has to
// test.
const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

std::string usageText() {
    std::string out = "Usage: vextor-cli COMMAND [options]\n\nCommands:\n";
    for (const Command& c : kCommands)
        out += helpLine(std::string(c.name) + (c.arguments.empty() ? "" : " " + std::string(c.arguments)),
                        std::string(c.summary), 24);
    return out + "\nRun 'vextor-cli COMMAND --help' for the options of a command, 'vextor-cli --version' for\n"
                 "the version.\n";
}

}  // namespace vextor::cli
