/*
 * Writes a grid of QVariant cells into a workbook of one sheet through libxlsxwriter. Every
 * failure returns false and, when error is given, fills it through the fail helper.
 */
#include "TXlsxExport.h"

#include "Money.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

bool TXlsxExport::Write(const QString& fileName, const QString& sheetName, const QList<QVariantList>& rows,
                        QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("电子表格文件无法写入：%1（%2）").arg(fileName, why);
        return false;
    };
    const QByteArray file = QFile::encodeName(fileName);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        return fail(QStringLiteral("无法创建"));
    // Sheet names may not hold []:*?/\ and are at most 31 characters.
    QString name = sheetName;
    // Each forbidden character becomes an underscore, and the name is then cut to 31 characters;
    // an empty name becomes Sheet1.
    name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    const QByteArray sheetUtf8 = (name.isEmpty() ? QStringLiteral("Sheet1") : name.left(31)).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetUtf8.constData());
    // Amounts read as amounts in the sheet too: a number with two decimals.
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "0.00");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const int type = v.metaType().id();
            if (v.metaType() == QMetaType::fromType<Money>()) {
                const Money amount = v.value<Money>();
                // Money holds whole fen: 12345 fen is written as 123.45 under the 0.00 format.
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), double(amount.Fen()) / 100.0,
                                       money);
            } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
                       type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Float) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            } else if (!v.toString().isEmpty()) {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(),
                                       nullptr);
            }
        }
    }
    // workbook_close writes the file and frees the workbook, so a write error shows up in its
    // result.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    return true;
}
