#pragma once

#include <QDialog>
#include <QStringList>

#include "help_pages.h"

class QTextBrowser;

namespace tallyvex {

/// The help window: the page of the window the office is in, in a browser view. Created once
/// and kept; it shows its last page until the next help command.
class TF_HELP : public QDialog {
    Q_OBJECT
public:
    explicit TF_HELP(QWidget* parent = nullptr);

    /// Shows a local page; a page that does not exist shows a short notice instead.
    void showPage(const QString& path);
    /// The page asked for last.
    const QString& page() const { return page_; }
    QTextBrowser* browser() const { return web_; }

private:
    QTextBrowser* web_;
    QString page_;
};

} // namespace tallyvex
