#pragma once

#include "cli/cli_app.h"
#include "data/database.h"
#include "shell/data_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallyvex::test {

/// Runs tallyvex-cli in this process on a data folder of its own and keeps what it wrote.
class CliTest : public ::testing::Test {
protected:
    struct Result {
        int code = -1;
        QString out;
        QString err;
    };

    Result cli(const QStringList& args) const {
        Result r;
        cli::Output io{[&r](const QString& t) { r.out += t; },
                       [&r](const QString& t) { r.err += t; }};
        r.code =
            cli::runCommandLine(QStringList{QStringLiteral("--data-dir"), dir.path()} + args, io);
        return r;
    }

    /// A command line and what it must answer: its exit code, a part of standard output and a
    /// part of standard error.
    struct Case {
        QStringList args;
        int code;
        const char* out;
        const char* err;
    };

    /// Runs the command lines one after the other and checks each answer; a command that is
    /// done writes nothing to standard error.
    void expectAnswers(std::initializer_list<Case> cases) const {
        for (const Case& c : cases) {
            const Result r = cli(c.args);
            const std::string what = c.args.join(' ').toStdString();
            EXPECT_EQ(r.code, c.code) << what << "\n" << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out))) << what << "\n"
                                                                  << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << what << "\n"
                                                                  << r.err.toStdString();
            if (c.code == 0) {
                EXPECT_TRUE(r.err.isEmpty()) << what << "\n" << r.err.toStdString();
            }
        }
    }

    /// A prepared folder with the demo data set; its competition is the chosen one.
    void demo() {
        ASSERT_EQ(cli({"init"}).code, 0);
        const Result r = cli({"demo"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    /// A value of the database, read while no command runs.
    QVariant stored(const QString& sql, const QVariantList& params = {}) const {
        Database::Options options;
        options.exclusive = false;
        auto db = Database::open(databasePath(dir.path()), options);
        return db->scalar(sql, params);
    }

    QByteArray databaseBytes() const {
        QFile f(databasePath(dir.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace tallyvex::test

/// What a command wrote, in the message of a failed expectation.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
