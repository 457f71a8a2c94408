#pragma once

#include "uikitreport_export.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Writes rows of cells to an .xlsx workbook of one sheet: numbers as numbers, amounts (cells
// holding a Money) as numbers with two decimals, everything else as text.
class UIKITREPORT_EXPORT TXlsxExport
{
public:
    TXlsxExport() = delete;

    static bool Write(const QString& fileName, const QString& sheetName, const QList<QVariantList>& rows,
                      QString* error = nullptr);
};
