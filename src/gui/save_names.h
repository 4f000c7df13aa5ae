#pragma once
// The windows' rule for the name a save is given: checked before anything is written, so a
// missing name never becomes a hidden file such as ".scr".
#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace vextor::gui {

// Empty when `baseName` (the name before the extension the save adds) may be used; otherwise
// the box text saying what was refused and what a name must be.
QString saveNameProblem(const QString& baseName);

class Services;

// Where a window's saves go: the folder a "Save as…" request chose, else the working directory.
struct SaveFolder {
    std::optional<std::filesystem::path> chosen;
    std::filesystem::path path() const { return chosen ? *chosen : std::filesystem::current_path(); }
};

// The "Save as…" request, starting at `name` (plus `extension`, without the dot, when there is
// one) in the save folder. What is chosen becomes the save folder; returns the name chosen
// without that extension (without any last extension when `extension` is empty), or nothing
// when the request was cancelled.
std::optional<QString> requestSaveAs(Services& services, QWidget* parent, SaveFolder& folder, const QString& name,
                                     const QString& extension);

}  // namespace vextor::gui
