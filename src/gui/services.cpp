#include "services.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vextor::gui {

QString Services::openFileRequest(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filters, const QString& selectedFilter) {
    QString selected = selectedFilter;
    return QFileDialog::getOpenFileName(parent, title, folder, filters, &selected);
}

QString Services::saveFileRequest(QWidget* parent, const QString& title, const QString& proposed,
                                  const QString& filters, const QString& selectedFilter) {
    QString selected = selectedFilter;
    // The save flow asks its own overwrite question, so the requester must not ask too.
    return QFileDialog::getSaveFileName(parent, title, proposed, filters, &selected,
                                        QFileDialog::DontConfirmOverwrite);
}

void Services::message(QWidget* parent, const QString& title, const QString& text) {
    if (title == QLatin1String("Error"))
        QMessageBox::warning(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

bool Services::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void Services::openAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

int Services::runModal(QDialog& dialog) { return dialog.exec(); }

Services& desktopServices() {
    static Services services;
    return services;
}

}  // namespace vextor::gui
