#pragma once
// What the program remembers between runs: the folder the open request starts in and the
// files opened last. Nothing else is kept; every start uses the built-in settings.
#include <QString>
#include <QStringList>

class QSettings;

namespace vextor::gui {

class RecentFiles {
public:
    static constexpr int kMaxFiles = 10;

    // `store` may be null: then nothing is read or kept.
    explicit RecentFiles(QSettings* store) : store_(store) {}

    QStringList files() const;  // newest first
    QString lastFolder() const;
    void setLastFolder(const QString& folder);
    // Puts `fileName` first, drops an older entry of it and the oldest beyond kMaxFiles.
    void add(const QString& fileName);

private:
    QSettings* store_;
};

}  // namespace vextor::gui
