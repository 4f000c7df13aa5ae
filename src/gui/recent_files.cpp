/*
 * Keeps the recent files and last folder directly in the settings store, with no copy in memory,
 * so each call reads or writes the store.
 */
#include "recent_files.h"

#include <QSettings>

namespace vextor::gui {

namespace {
const QString kFilesKey = QStringLiteral("recentFiles");
const QString kFolderKey = QStringLiteral("lastFolder");
}  // namespace

QStringList RecentFiles::files() const {
    return store_ ? store_->value(kFilesKey).toStringList().mid(0, kMaxFiles) : QStringList{};
}

QString RecentFiles::lastFolder() const { return store_ ? store_->value(kFolderKey).toString() : QString{}; }

void RecentFiles::setLastFolder(const QString& folder) {
    if (store_) store_->setValue(kFolderKey, folder);
}

void RecentFiles::add(const QString& fileName) {
    if (!store_ || fileName.isEmpty()) return;
    QStringList list = files();
    // Removing first makes reopening a listed file move it to the front instead of duplicating it.
    list.removeAll(fileName);
    list.prepend(fileName);
    store_->setValue(kFilesKey, list.mid(0, kMaxFiles));
}

}  // namespace vextor::gui
