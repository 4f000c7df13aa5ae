#include "cli/output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "formats/picture_writers.h"
#include "formats/save_flow.h"

namespace vextor::cli {

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string baseNameOf(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    return file.substr(0, file.find('.'));
}

std::optional<SaveFormat> saveFormatNamed(const std::string& name) {
    static const std::map<std::string, SaveFormat> formats{
        {"raw", SaveFormat::Raw}, {"tap", SaveFormat::Tap}, {"tzx", SaveFormat::Tzx}, {"bmp", SaveFormat::Bmp},
        {"png", SaveFormat::Png}, {"jpg", SaveFormat::Jpg}, {"jpeg", SaveFormat::Jpg}};
    auto it = formats.find(name);
    if (it == formats.end()) return std::nullopt;
    return it->second;
}

std::optional<CompressedTarget> compressedTargetNamed(const std::string& name) {
    static const std::map<std::string, CompressedTarget> targets{
        {"cde", CompressedTarget::Cde},       {"cde-tap", CompressedTarget::TapCode}, {"cde-tzx", CompressedTarget::TzxCode},
        {"rem-tap", CompressedTarget::TapRem}, {"rem-tzx", CompressedTarget::TzxRem}};
    auto it = targets.find(name);
    if (it == targets.end()) return std::nullopt;
    return it->second;
}

Reporter consoleReporter(bool replace) {
    Reporter r;
    r.error = [](const std::string& text) { std::fprintf(stderr, "vextor-cli: %s\n", text.c_str()); };
    r.status = [](const std::string& text) { std::printf("%s\n", text.c_str()); };
    r.confirm = [replace](const std::string& question) {
        if (!replace) std::fprintf(stderr, "vextor-cli: %s No (use --yes to replace it)\n", question.c_str());
        return replace;
    };
    return r;
}

bool writePng(const std::string& path, const RgbImage& image, bool replace) {
    const Reporter reporter = consoleReporter(replace);
    const std::filesystem::path target = std::filesystem::absolute(path);
    if (confirmOverwrite(target, reporter)) return false;
    const auto bytes = encodePng(image);
    if (!bytes) {
        reporter.reportError(std::string(kCannotOpenText));
        return false;
    }
    if (auto error = writeFileAtomic(target, *bytes)) {
        reporter.reportError(target.string() + ": " + *error);
        return false;
    }
    std::printf("Written %s\n", target.string().c_str());
    return true;
}

}  // namespace vextor::cli
