#pragma once

#include "db/database.h"
#include "db/query.h"
#include "db/session.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// An in-memory database attached as "Data_Base" and a scratch folder for output files.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=tester"});
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
    }
    void native(const std::string &sql) { database->connection().executeNative(sql); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // The text of a PDF (one page, or all with 0) as pdftotext lays it out.
    static QString pdfText(const QString &file, int page = 0) {
        QStringList args{"-layout"};
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << file << "-";
        QProcess p;
        p.start("pdftotext", args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            ADD_FAILURE() << "pdftotext failed on " << file.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int pdfPages(const QString &file) {
        QProcess p;
        p.start("pdfinfo", {file});
        p.waitForFinished(30000);
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    QTemporaryDir dir;
};
