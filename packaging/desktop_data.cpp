// Writes the desktop files that must name what the programs read: the file types of the
// screen kinds (shared-mime-info XML) and the type and extension lists the desktop entry,
// the thumbnailer and the shell completion carry. Everything comes from the core's tables,
// so a new screen kind or picture format reaches them with the next build.
//
//   vextor_desktop_data mime-xml OUT        the MIME package
//   vextor_desktop_data fill TEMPLATE OUT   TEMPLATE with its @WORDS@ replaced
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "cli/commands.h"
#include "formats/screen_kinds.h"
#include "viewer/screen_file.h"

namespace {

using vextor::FileClass;

// The registered types of the PC files the converter opens. Of the animations only AVI is
// declared: the other extensions it classifies are not files it can convert.
struct PictureType {
    std::string_view extension, mimeType;
};
constexpr PictureType kPictureTypes[] = {
    {"bmp", "image/bmp"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},
    {"iff", "image/x-ilbm"}, {"gif", "image/gif"}, {"avi", "video/x-msvideo"},
};

// One file type of the viewer per extension. Where kinds share an extension (.scr) the size
// tells them apart, and shared-mime-info has no rule for a size: a "there is a byte at
// offset N - 1" rule would also claim every file without an extension that long. So the type
// stands for all of them, its comment names each kind with its size, and the viewer and the
// thumbnailer tell them apart by size as they always do.
struct ScreenType {
    std::string mimeType;
    std::string comment;
    std::string extension;
};

std::string sizeText(size_t minSize, size_t maxSize) {
    return std::to_string(minSize) + (minSize == maxSize ? "" : " to " + std::to_string(maxSize)) + " bytes";
}

std::vector<ScreenType> screenTypes() {
    // The sizes of each kind per extension, in table order.
    struct Sizes {
        std::string extension;
        const vextor::ScreenKind* kind;
        size_t minSize, maxSize;
    };
    std::vector<Sizes> sizes;
    for (const vextor::ScreenKind& kind : vextor::screenKinds())
        for (const vextor::Recognition& r : kind.recognition) {
            auto same = std::find_if(sizes.begin(), sizes.end(),
                                     [&](auto& s) { return s.extension == r.extension && s.kind == &kind; });
            if (same == sizes.end()) sizes.push_back({r.extension, &kind, r.minSize, r.maxSize});
            else same->minSize = std::min(same->minSize, r.minSize), same->maxSize = std::max(same->maxSize, r.maxSize);
        }
    std::vector<ScreenType> types;
    for (const Sizes& s : sizes) {
        auto type = std::find_if(types.begin(), types.end(), [&](auto& t) { return t.extension == s.extension; });
        if (type == types.end()) {
            const bool sam = s.kind->editor.sam;
            type = types.insert(types.end(), {std::string(sam ? "image/x-sam-" : "image/x-zx-") + s.extension,
                                              sam ? "SAM Coupé screen (" : "ZX Spectrum screen (", s.extension});
        } else {
            type->comment += "; ";
        }
        type->comment += sizeText(s.minSize, s.maxSize) + ": " + s.kind->description;
    }
    for (ScreenType& t : types) t.comment += ")";
    return types;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Extensions that older, registered file types use too. A raw screen has no signature to
// tell it from them, so its glob weighs less than the default 50 and the older type wins.
struct OlderType {
    std::string_view extension, what;
};
constexpr OlderType kOlderTypes[] = {
    {"rgb", "SGI images (image/x-rgb)"},
    {"mtl", "3D material libraries (model/mtl)"},
    {"cdi", "DiscJuggler CD images (application/x-discjuggler-cd-image)"},
};
constexpr int kYieldingGlobWeight = 10;

std::string mimeXml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Made at build time from the screen kinds; do not edit. -->\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const ScreenType& t : screenTypes()) {
        out << "  <mime-type type=\"" << t.mimeType << "\">\n"
            << "    <comment>" << xmlEscaped(t.comment) << "</comment>\n"
            << "    <generic-icon name=\"image-x-generic\"/>\n";
        const auto* older = std::find_if(std::begin(kOlderTypes), std::end(kOlderTypes),
                                         [&](const OlderType& o) { return o.extension == t.extension; });
        if (older == std::end(kOlderTypes)) {
            out << "    <glob pattern=\"*." << t.extension << "\"/>\n";
        } else {
            out << "    <!-- *." << t.extension << " is also " << older->what << ", which the screen has no signature to\n"
                << "         tell apart from: the glob weighs less than the default so that type wins. -->\n"
                << "    <glob pattern=\"*." << t.extension << "\" weight=\"" << kYieldingGlobWeight << "\"/>\n";
        }
        out << "  </mime-type>\n";
    }
    out << "</mime-info>\n";
    return out.str();
}

// The extensions the program classifies as `fileClass`, separated by `separator`.
std::string extensions(FileClass fileClass, std::string_view separator) {
    std::string out;
    for (const vextor::FileClassEntry& e : vextor::kFileClasses)
        if (e.fileClass == fileClass) out += (out.empty() ? "" : std::string(separator)) + e.extension;
    return out;
}

// The types of a desktop entry's "a;b;" list as AppStream <mediatype> lines.
std::string mediatypeLines(const std::string& types) {
    std::string out;
    for (size_t start = 0, end; (end = types.find(';', start)) != std::string::npos; start = end + 1)
        out += (out.empty() ? "" : "\n    ") + std::string("<mediatype>") + types.substr(start, end - start) + "</mediatype>";
    return out;
}

// The values each command's list options accept, as the completion's case branches: for bash
// `"COMMAND --option") values='a b c' ;;`, for zsh `(COMMAND:--option) values=(a b c) ;;`.
std::string optionValueCases(bool zsh) {
    std::string out;
    for (const vextor::cli::Command& command : vextor::cli::commands()) {
        if (!command.options) continue;
        for (const vextor::cli::ListedOption& option : command.options()) {
            if (option.values.empty()) continue;
            std::string values;
            for (const std::string& v : option.values) values += (values.empty() ? "" : " ") + v;
            std::string patterns;
            for (std::string_view name : option.names) {
                const std::string key = std::string(command.name) + (zsh ? ":" : " ") + std::string(name);
                patterns += (patterns.empty() ? "" : "|") + (zsh ? key : "\"" + key + "\"");
            }
            out += zsh ? "        (" + patterns + ") values=(" + values + ") ;;\n"
                       : "        " + patterns + ") values='" + values + "' ;;\n";
        }
    }
    return out;
}

// The words a template may use. A picture extension without a registered type stops the
// build rather than leaving it out of the desktop entry unnoticed.
bool templateWords(std::map<std::string, std::string>& words) {
    std::string screens, pictures;
    for (const ScreenType& t : screenTypes()) screens += t.mimeType + ";";
    for (const vextor::FileClassEntry& e : vextor::kFileClasses) {
        if (e.fileClass != FileClass::PcPicture) continue;
        const auto* known = std::find_if(std::begin(kPictureTypes), std::end(kPictureTypes),
                                         [&](const PictureType& p) { return p.extension == e.extension; });
        if (known == std::end(kPictureTypes)) {
            std::fprintf(stderr, "desktop data: no MIME type for picture extension '%s'\n", e.extension);
            return false;
        }
    }
    for (const PictureType& p : kPictureTypes)
        if (pictures.find(std::string(p.mimeType) + ";") == std::string::npos) pictures += std::string(p.mimeType) + ";";
    words["@VERSION@"] = vextor::kProgramVersion;
    words["@BASH_OPTION_VALUES@"] = optionValueCases(false);
    words["@ZSH_OPTION_VALUES@"] = optionValueCases(true);
    words["@SCREEN_MIME_TYPES@"] = screens;
    words["@METAINFO_MEDIATYPES@"] = mediatypeLines(screens + pictures);
    words["@PICTURE_MIME_TYPES@"] = pictures;
    words["@SCREEN_EXTENSIONS@"] = extensions(FileClass::ScreenFile, "|");
    words["@PICTURE_EXTENSIONS@"] = extensions(FileClass::PcPicture, "|");
    words["@ANIMATION_EXTENSIONS@"] = extensions(FileClass::Animation, "|");
    return true;
}

bool fill(const std::string& templatePath, std::string& text) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    std::map<std::string, std::string> words;
    if (!templateWords(words)) return false;
    for (const auto& [word, value] : words)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    std::string text;
    if (what == "mime-xml" && argc == 3) {
        text = mimeXml();
    } else if (what == "fill" && argc == 4) {
        if (!fill(argv[2], text)) return 1;
    } else {
        std::fputs("Usage: vextor_desktop_data mime-xml OUT | fill TEMPLATE OUT\n", stderr);
        return 2;
    }
    std::ofstream out(argv[argc - 1], std::ios::binary);
    out << text;
    return out.good() ? 0 : 1;
}
