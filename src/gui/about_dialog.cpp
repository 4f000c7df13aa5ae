/*
 * Paints the logo into an image and shows it in a small modal dialog with a notice line and a
 * closing button. The logo is built from back to front, so the order of the drawing steps decides
 * what covers what. All positions are fixed pixels, in the logo as in the dialog, so changing one
 * size means checking the others.
 */
#include "about_dialog.h"

#include <algorithm>

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "app_info.h"

namespace vextor::gui {

namespace {

constexpr int kLogoWidth = 579;
constexpr int kLogoHeight = 192;

// The eight colours of the target machine at full brightness, as a strip of 8x8 cells.
constexpr QRgb kCellColours[] = {0x000000, 0x0000ff, 0xff0000, 0xff00ff,
                                 0x00ff00, 0x00ffff, 0xffff00, 0xffffff};

}  // namespace

// A new QImage of this format holds undefined pixels; the gradient fill covers the whole rectangle
// and so must stay the first drawing step.
QImage drawLogo() {
    QImage logo(kLogoWidth, kLogoHeight, QImage::Format_RGB32);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kLogoHeight);
    sky.setColorAt(0.0, QColor(0x10, 0x14, 0x3c));
    sky.setColorAt(1.0, QColor(0x02, 0x03, 0x0c));
    p.fillRect(logo.rect(), sky);

    // A faint attribute grid: the picture is about 8x8 cells after all.
    p.setPen(QColor(255, 255, 255, 18));
    for (int x = 0; x < kLogoWidth; x += 8) p.drawLine(x, 0, x, kLogoHeight);
    for (int y = 0; y < kLogoHeight; y += 8) p.drawLine(0, y, kLogoWidth, y);

    // A band of cells in the machine's colours, dithered out towards the left.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int bandY = 144;
    for (int cx = 0; cx < kLogoWidth / 8; ++cx) {
        for (int cy = 0; cy < 3; ++cy) {
            // Index 0, black, is skipped. The colour changes every third column and shifts by one
            // per row: column 3, row 1 gives 1 + 2 = 3.
            const int colour = 1 + (cx / 3 + cy) % 7;
            // Opacity rises from 0 at column 0 through 127 at column 20 to 255 from column 40 on.
            const int alpha = std::min(255, cx * 255 / 40);
            // Up to column 30 only every other cell is painted, as a checkerboard; from column 31
            // the band is solid.
            if ((cx + cy) % 2 == 0 || cx > 30) {
                QColor c = QColor::fromRgb(kCellColours[colour]);
                c.setAlpha(alpha);
                p.fillRect(cx * 8, bandY + cy * 8, 8, 8, c);
            }
        }
    }
    p.setRenderHint(QPainter::Antialiasing);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(100);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QPainterPath word;
    word.addText(0, 0, title, QStringLiteral("VEXTOR"));
    // The path starts at baseline 0, so its box may begin off zero. Subtracting left and bottom
    // centres the visible shape and puts its lowest edge at 118, whatever the font's metrics are.
    const QRectF box = word.boundingRect();
    word.translate((kLogoWidth - box.width()) / 2 - box.left(), 118 - box.bottom());

    // The shadow is filled before the word, which then covers all but the offset edge.
    p.fillPath(word.translated(4, 4), QColor(0, 0, 0, 160));
    QLinearGradient fill(0, 30, 0, 120);
    fill.setColorAt(0.0, QColor(0x7f, 0xff, 0xff));
    fill.setColorAt(0.5, QColor(0x40, 0x9f, 0xff));
    fill.setColorAt(1.0, QColor(0xff, 0x40, 0xc0));
    p.fillPath(word, fill);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.drawPath(word);

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(sub);
    p.setPen(QColor(0xd0, 0xd8, 0xff));
    p.drawText(QRect(0, 122, kLogoWidth, 18), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("PC PICTURES INTO 8-BIT SCREENS"));
    // Painting ends before the image is returned, while the painter's target still exists.
    p.end();
    return logo;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    // A title bar and nothing else: "Done" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("About ") + kProgramName);
    setModal(true);
    setFixedSize(620, 320);
    move(10, 10);

    // Widgets created with this dialog or its frame as parent are deleted by Qt along with it, so
    // the class never deletes them.
    logo_ = new QLabel(this);
    logo_->setGeometry(20, 20, kLogoWidth, kLogoHeight);
    logo_->setPixmap(QPixmap::fromImage(drawLogo()));

    auto* frame = new QFrame(this);
    frame->setGeometry(20, 210, kLogoWidth, 100);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // A child of the frame, so its position counts from the frame's corner: (12, 12) is (32, 222)
    // in the dialog.
    notice_ = new QLabel(kProgramName + QLatin1Char(' ') + kVersion + QStringLiteral(". ") + kMakerNotice,
                         frame);
    notice_->setGeometry(12, 12, kLogoWidth - 24, 20);

    // The button lies inside the frame's rectangle. As a later sibling it is stacked above the
    // frame; created earlier it would end up beneath and get no clicks.
    done_ = new QPushButton(QStringLiteral("Done"), this);
    done_->setGeometry(540, 290, 35, 18);
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace vextor::gui
