// The result pages and the sheets of the shoot-off and the final, as the results window runs
// them.
#include "data/tdm.h"
#include "final_sheets.h"
#include "html_export.h"
#include "result_operations.h"
#include "result_printout_entries.h"
#include "results_window.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace tallyvex {

void TF_ERG::exportHtml(bool allClasses) {
    const QString klasse = classChoice_->currentText();
    if (!allClasses && klasse.isEmpty()) {
        classChoice_->setFocus();
        QApplication::beep();
        prompts().inform(this, selectClassFirst(session_.english()));
        return;
    }
    closeGridEditor();
    ReportContext context = session_.reportContext(competition_);
    context.printedAt = QDateTime::currentDateTime();
    QString path;
    if (allClasses) {
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            // The classes are ranked within the nation and state typed, set or not.
            const ResultFilterInput typed{{}, nation_->text(), state_->text()};
            rerank([&] {
                ranking_->applyFilter(typed);
                path = writeAllClassesHtml(*ranking_, competition_, context, session_.dataFolder());
            });
        }
        // The pass leaves the window on the last class; the class choice shows it.
        filling_ = true;
        classChoice_->setCurrentIndex(
            qMax(0, classChoice_->findText(ranking_->filterInput().klasse)));
        filling_ = false;
    } else {
        path = writeClassHtml(ranking_->entries(), klasse, competition_, context,
                              session_.dataFolder());
    }
    prompts().inform(this, htmlWrittenMessage(session_.english(), allClasses, path));
}

void TF_ERG::printSheet(int sheet) {
    closeGridEditor();
    session_.loadPictures();
    const FinalSheet which = FinalSheet(sheet);
    PrintoutOptions choice;
    const PrintoutEntry& entry = finalSheetPrintout(which, choice);
    PrintoutRequest request = windowPrintoutRequest(session_, competition_, choice);
    request.holdRows(*ranking_);
    previewPrintout(this, session_, entry, request);
    if (which != FinalSheet::Final)
        return;
    previewPrintout(this, session_, printoutNamed(resultPrintouts(), "final-back-numbers"),
                    request);
}

} // namespace tallyvex
