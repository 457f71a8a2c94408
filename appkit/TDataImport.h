#pragma once

#include "appkit_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TZqADOConnection;

// One configured spreadsheet import: which sheet columns go into which columns of which table.
// Read from Sys/DataAmin.ini: "导入数据类型" lists the types; section "导入_<type>" names the
// table ("表名") and its key ("主键"); section "导入_<type>_列" maps each sheet heading to
// "column,kind" with kind 文本, 数字 or 日期. The worksheet is the one named after the type.
class APPKIT_EXPORT TDataImport
{
public:
    enum Kind { Text, Number, Date };
    struct Column
    {
        QString Heading;
        QString Field;
        Kind FieldKind = Text;
    };

    // The configured types in file order.
    static QStringList Types(const QString& iniFile);
    static TDataImport Load(const QString& iniFile, const QString& type);

    QString Type;
    QString Table;
    QString KeyField;
    QList<Column> Columns;

    // Configured headings that the sheet's first row lacks.
    QStringList MissingHeadings(const QVariantList& headings) const;
    // The values bound for one sheet cell: dates as date text (empty: null), numbers as a
    // number (empty or unreadable: 0), text as text. An unreadable date raises
    // std::runtime_error naming row and heading.
    static QVariant Converted(const QVariant& cell, Kind kind, int row, const QString& heading);

    // Writes the sheet's rows (the first holds the headings) into the table, each with a new
    // key, all or none in one transaction; `emptyFirst` deletes the table's rows first. The
    // table's key counters go on from the last key written. Returns the rows imported.
    // Raises std::runtime_error (sheet or configuration) or TDbError (database).
    int Run(TZqADOConnection& db, const QList<QVariantList>& sheet, bool emptyFirst) const;
    // The headings of number columns whose field holds an amount (two decimals), so that a
    // preview shows them as amounts. Errors of the catalogue pass to the caller.
    QStringList MoneyHeadings(TZqADOConnection& db) const;

private:
    void CheckConfiguration(TZqADOConnection& db) const;
    QList<QVariantList> BoundRows(const QList<QVariantList>& sheet) const;
};
