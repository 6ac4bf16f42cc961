#pragma once

#include "session_fixture.h"
#include "widgets/error_presenter.h"

#include "modal.h"

#include <QApplication>
#include <QTest>

namespace tallyvex::test {

/// A session on a fresh database with the class list of a small range, and the messages the
/// windows would have shown in a box.
class CompetitionsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Cursor& classes = tdm().T_CLASSES();
        classes.open();
        for (const char* k : {"Herren", "Damen", "Junioren"}) {
            classes.append();
            classes.setValue(QStringLiteral("Klasse"), QString::fromLatin1(k));
            classes.post();
        }
        classes.close();
    }

    /// What the database holds for one competition.
    QVariant stored(qint64 key, const char* field) {
        return tdm().db().scalar(QStringLiteral("SELECT %1 FROM C_COMPETE WHERE LFN = ?")
                                     .arg(QString::fromLatin1(field)),
                                 {key});
    }

    QStringList shown;
    ScopedErrorPresenter capture{[this](QWidget*, const QString& text) { shown << text; }};
};

} // namespace tallyvex::test
