/*
 * Turns rows of a control table into live Qt widgets and files them in PanelControls. buildControl
 * creates one widget, applies the fields the kinds have in common, files it by role and option
 * group, then passes the row's own rows to buildControls with the new widget as parent. Filing
 * follows table order, so a later row can look up a widget built earlier. The setQuietly overloads
 * write values into finished widgets with their signals blocked, so connected slots do not run.
 */
#include "settings_panel_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "modes/settings_text.h"

namespace vextor::gui {

namespace {

// Binds to the newest widget filed under row.source, so the slider's row must come before its box.
// When several sliders have one role, a box placed right after its slider gets that one.
QWidget* mirrorBox(QWidget* parent, const Control& row, const PanelControls& c) {
    const auto* source = static_cast<const QSlider*>(c.all(row.source).back());
    auto* box = new QLineEdit(QString::number(source->value()), parent);
    box->setReadOnly(true);
    if (row.maxLength > 0) box->setMaxLength(row.maxLength);
    QObject::connect(source, &QSlider::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
    return box;
}

QWidget* numberBox(QWidget* parent, const Control& row) {
    auto* box = new QLineEdit(parent);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    if (row.maxLength > 0) box->setMaxLength(row.maxLength);
    box->setText(QString::number(row.value));
    return box;
}

QWidget* textBox(QWidget* parent, const Control& row) {
    auto* box = new QLineEdit(parent);
    if (row.maxLength > 0) box->setMaxLength(row.maxLength);
    return box;
}

QWidget* create(QWidget* parent, const Control& row, const PanelControls& c) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Frame: return new QGroupBox(text, parent);
    case Kind::Strip: return new QWidget(parent);
    case Kind::Label: return new QLabel(text, parent);
    case Kind::List: {
        auto* list = new QComboBox(parent);
        list->addItems(row.items());
        // Needs the entries in place first: an index set on an empty list would not stick.
        list->setCurrentIndex(row.value);
        return list;
    }
    case Kind::Check: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(row.value != 0);
        return box;
    }
    case Kind::Option: {
        auto* option = new QRadioButton(text, parent);
        option->setChecked(row.value != 0);
        return option;
    }
    case Kind::Button: return new QPushButton(text, parent);
    case Kind::Slider: {
        auto* s = new QSlider(Qt::Horizontal, parent);
        // The range comes first because setValue clamps to it. Under Qt's default of 0 to 99, a
        // start value of 150 would become 99.
        s->setRange(row.range.lo, row.range.hi);
        s->setValue(row.value);
        return s;
    }
    case Kind::Mirror: return mirrorBox(parent, row, c);
    case Kind::Number: return numberBox(parent, row);
    case Kind::Text: return textBox(parent, row);
    }
    return nullptr;
}

}  // namespace

void buildControl(QWidget* parent, const Control& row, PanelControls& c, int dy, int rowNumber) {
    QWidget* w = create(parent, row, c);
    w->setGeometry(row.x, row.y + dy, row.w, row.h);
    if (*row.tip) w->setToolTip(QString::fromUtf8(row.tip));
    if (row.fontPixels > 0) {
        QFont font = w->font();
        font.setPixelSize(row.fontPixels);
        w->setFont(font);
    }
    if (!row.enabled) w->setEnabled(false);
    if (*row.name) {
        const QString name = QString::fromUtf8(row.name);
        w->setObjectName(rowNumber > 0 ? name.arg(rowNumber) : name);
    }
    // Shown explicitly: the window may already be on screen when the panel is built, and Qt does
    // not show children added to a visible parent.
    w->show();

    if (row.id != Id::None) c.byId[size_t(row.id)].push_back(w);
    if (row.group) c.groups[size_t(*row.group)].push_back(w);
    // Child rows get no offset or row number, as their coordinates are relative to the new widget.
    buildControls(w, row.rows, c);
}

void buildControls(QWidget* parent, std::span<const Control> rows, PanelControls& c) {
    for (const Control& row : rows) buildControl(parent, row, c);
}

void setQuietly(QSlider* s, QLineEdit* box, int v) {
    const QSignalBlocker block(s);
    s->setValue(v);
    // Reads the value back, so the box shows the clamped position when v is out of range.
    if (box) box->setText(QString::number(s->value()));
}

void setQuietly(QComboBox* box, int index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

void setQuietly(QAbstractButton* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
}

int numberIn(const QLineEdit* box) { return leadingNumber(box->text().toStdString()); }

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace vextor::gui
