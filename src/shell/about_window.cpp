/*
 * Builds the modal about dialog: a raised frame holding the session's logo, the program name, the
 * version and the session's web address, centred on screen above a closing panel. It closes only
 * through that panel. closeWindow sets closing_ and accepts, while reject, which Escape calls, and
 * closeEvent, which window close requests send, do nothing until closing_ is set. The panel's
 * language is applied on each show.
 */
#include "about_window.h"

#include "shell/session.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tallyvex {

// CustomizeWindowHint with only the title hint leaves the title bar without a close button.
TFAB::TFAB(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      session_(session) {
    setObjectName(QStringLiteral("TFAB"));
    setWindowTitle(QStringLiteral("Über Tallyvex"));
    setModal(true);
    // A fixed size, so the centring at the end works from a known rect.
    setFixedSize(772, 506);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    setFont(arial);

    // A framed face, the logo right above the name block, the two centred together.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* face = new QFrame(this);
    face->setObjectName(QStringLiteral("Panel2"));
    face->setFrameStyle(QFrame::Panel | QFrame::Raised);
    face->setLineWidth(3);
    outer->addWidget(face, 1);
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addStretch(1);

    auto* logo = new QLabel(face);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setAlignment(Qt::AlignCenter);
    // A logo is fitted into 360 by 180 pixels keeping its proportions; without one the label stays
    // empty.
    if (!session.logo().isNull())
        logo->setPixmap(QPixmap::fromImage(
            session.logo().scaled(360, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    layout->addWidget(logo);

    auto* block = new QWidget(face);
    auto* grid = new QGridLayout(block);
    // The side margins of 140 pixels narrow the name block under the logo.
    grid->setContentsMargins(140, 8, 140, 16);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(16);
    bold.setBold(true);
    auto* name = new QLabel(QStringLiteral("Quorvane Tallyvex"), block);
    name->setObjectName(QStringLiteral("Label1"));
    QFont big = bold;
    big.setPixelSize(24);
    name->setFont(big);
    grid->addWidget(name, 0, 0, 1, 2);
    auto* versionLabel = new QLabel(QStringLiteral("Version:"), block);
    versionLabel->setFont(bold);
    auto* version = new QLabel(QStringLiteral(TALLYVEX_VERSION), block);
    version->setObjectName(QStringLiteral("L_VERSION"));
    grid->addWidget(versionLabel, 1, 0);
    grid->addWidget(version, 1, 1);
    auto* webLabel = new QLabel(QStringLiteral("Web:"), block);
    webLabel->setFont(bold);
    auto* web = new QLabel(session.webAddress(), block);
    web->setObjectName(QStringLiteral("L_WEB"));
    // Selectable so the address can be copied; it is not a link.
    web->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(webLabel, 2, 0);
    grid->addWidget(web, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(block);
    layout->addStretch(1);

    close_ = new CommandPanel(QStringLiteral("Panel1"), QStringLiteral("SCHLIESSEN"),
                              QStringLiteral("Close"), this);
    close_->setFixedHeight(45);
    outer->addWidget(close_);
    connectCommand(close_, this, [this] { closeWindow(); });

    // Centres on the available area of the primary screen; with no screen the window stays where
    // it was placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFAB::closeWindow() {
    // Set before accept so that reject and closeEvent let the close through.
    closing_ = true;
    accept();
}

void TFAB::reject() {
    if (closing_)
        QDialog::reject();
}

void TFAB::showEvent(QShowEvent* event) {
    // Applied on every show, so a language changed after construction is used.
    close_->applyLanguage(session_.language());
    QDialog::showEvent(event);
}

void TFAB::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tallyvex
