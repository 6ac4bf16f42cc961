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
