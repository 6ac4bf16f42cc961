#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tallyvex::colors {

/// The few colours the office's windows are painted in: softer than the pure screen yellow and
/// lime, so black text stays readable, while still reading as "yellow: usable / fill in" and
/// "green: later".

/// A usable command panel, a sortable column title, the column open for editing.
inline QColor panelYellow() {
    return QColor(0xff, 0xe8, 0x40);
}
/// A field to fill in when the competition is created.
inline QColor fieldYellow() {
    return QColor(0xff, 0xf3, 0x80);
}
/// A field that may be filled in later.
inline QColor fieldGreen() {
    return QColor(0xb4, 0xec, 0x8c);
}
/// The background of the full-size windows.
inline QColor windowLime() {
    return QColor(0x8e, 0xd8, 0x6a);
}
/// The dark green of the banners.
inline QColor bannerGreen() {
    return QColor(0x1e, 0x7a, 0x32);
}
/// The light green of alternate grid columns (RGB 0, 255, 128).
inline QColor cellLightGreen() {
    return QColor(0x00, 0xff, 0x80);
}
/// Silver cells and titles.
inline QColor silver() {
    return QColor(0xc0, 0xc0, 0xc0);
}
/// An inert panel: the window face.
inline QColor windowFace() {
    return QColor(0xf0, 0xf0, 0xf0);
}

/// Paints a field's control in its colour: yellow to fill in, green for later.
inline void paintField(QWidget* control, const QColor& colour) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    control->setPalette(p);
}

/// A check box on a coloured window face with a box that stands out: white inside, dark frame.
inline void paintCheckBox(QWidget* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::Mid, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, QColor(0x20, 0x20, 0x20));
    box->setPalette(p);
}

} // namespace tallyvex::colors
