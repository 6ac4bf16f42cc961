/*
 * A modal dialog of fixed size that holds a single text browser and shows one local help page at a
 * time, or a notice when that page is missing.
 */
#include "help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tallyvex {

TF_HELP::TF_HELP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TF_HELP"));
    setWindowTitle(QStringLiteral("QUORVANE TALLYVEX HELP"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    web_ = new QTextBrowser(this);
    web_->setObjectName(QStringLiteral("WEB1"));
    web_->setOpenExternalLinks(true);
    web_->setOpenLinks(true);
    layout->addWidget(web_);
    // The fixed size keeps the office from resizing the window.
    setFixedSize(860, 969);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred horizontally in the primary screen's available area, 8 pixels below its top; a
        // screen narrower than 860 pixels puts the left edge at the area's left.
        move(area.left() + qMax(0, (area.width() - width()) / 2), area.top() + 8);
    }
}

void TF_HELP::showPage(const QString& path) {
    page_ = path;
    if (QFileInfo::exists(path)) {
        // The page's own folder becomes the search path, so relative links and pictures in the
        // page are found beside it.
        web_->setSearchPaths({QFileInfo(path).absolutePath()});
        web_->setSource(QUrl::fromLocalFile(path));
        return;
    }
    // The path is HTML-escaped before it goes into the notice; page_ still records the missing
    // path.
    web_->setHtml(QStringLiteral("<h2>Seite nicht gefunden / Page not found</h2><p>%1</p>")
                      .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
}

} // namespace tallyvex
