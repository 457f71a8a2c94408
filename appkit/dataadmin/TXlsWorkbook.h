#pragma once

#include "appdataadmin_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads the worksheets of an Excel 97 (.xls) workbook. Cells come as QVariant: null, integer,
// double, text, QDate, QDateTime or QTime.
//
// The reading library can crash, hang or read out of bounds on crafted files, so it never runs
// in the program's process: the reader program opsdesk-xlsreader beside the program reads the
// workbook and sends every sheet's rows back over a pipe, limited in memory and processor time
// (it limits itself) and in time waited for (ReadWait). A reader that crashes, is stopped or
// answers otherwise than whole refuses the file; only regular files are given to it. The
// constructor waits for the reader: the windows build a workbook beside the window thread.
class APPDATAADMIN_EXPORT TXlsWorkbook
{
public:
    explicit TXlsWorkbook(const QString& fileName);

    static const quint64 kMaxCells;
    static const qint64 kMaxFileBytes;

    bool IsOpen() const { return m_open; }
    // Why the file was refused, or empty.
    QString Problem() const { return m_problem; }
    QStringList SheetNames() const { return m_names; }
    // The rows of the named sheet, each as wide as the sheet; empty when there is no such sheet.
    QList<QVariantList> Rows(const QString& sheetName) const;
    bool HasSheet(const QString& sheetName) const { return m_names.contains(sheetName); }

    // The reader program: opsdesk-xlsreader in the folder of the program's executable, unless
    // set (tests, whose executables lie elsewhere; an empty name restores the default).
    static QString ReaderProgram();
    static void SetReaderProgram(const QString& path);
    // How long a reader is waited for before it is stopped and the file refused (ms).
    static int ReadWait();
    static void SetReadWait(int ms);

private:
    void Read(const QString& fileName);
    void Parse(const QByteArray& answer);

    bool m_open = false;
    QString m_problem;
    QStringList m_names;
    QList<QList<QVariantList>> m_sheets;
};
