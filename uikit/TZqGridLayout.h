#pragma once

#include "uikit_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a grid column shows in its footer row.
enum class TFooterKind { None, Sum, Count };

// One column of a grid: the data field it shows and how.
struct UIKIT_EXPORT TGridColumn
{
    QString fieldName;
    QString title;
    int width = 0; // pixels; 0 = the grid's default width
    bool visible = true;
    TFooterKind footer = TFooterKind::None;
    bool money = false; // numbers show as money, with two decimals, in cells, footer and print
    bool yesNo = false; // a flag: 1 shows as "是", 0 as "否"

    bool operator==(const TGridColumn&) const = default;
};

// Reads and writes grid-layout files (Sys/<name>.fmt): the column list of one grid.
//
// File format, version 1: UTF-8 JSON text holding one object
//
//     {
//       "format": "opsdesk-grid-layout",
//       "version": 1,
//       "columns": [
//         { "field": "YHBH", "title": "用户编号", "width": 80, "visible": true, "footer": "none" },
//         { "field": "JE",   "title": "金额",     "width": 90, "visible": true, "footer": "sum",
//           "money": true }
//       ]
//     }
//
// - "columns" lists the columns in display order; a data field not listed is not shown.
// - "field" (required, not empty) names the data column; it is matched ignoring case.
// - "title" defaults to the field name; "width" missing or 0 means the grid's default width;
//   "visible" defaults to true; "footer" is "none" (default), "sum" or "count" (the number of rows);
//   "money" (default false) shows the column's numbers with two decimals; "yesno" (default
//   false) shows a flag column's 1 as "是" and 0 as "否".
// - Keys a reader does not know are ignored, so a later version 1 writer may add some.
// - A reader accepts every version up to its own. A newer version, text that is no such
//   object, or a column without a field rejects the whole file, and the caller keeps the
//   columns it had.
class UIKIT_EXPORT TZqGridLayout
{
public:
    TZqGridLayout() = delete;

    static constexpr int kVersion = 1;

    static QByteArray ToBytes(const QList<TGridColumn>& columns);
    // Nothing for a damaged or unknown file; `error` then says why.
    static std::optional<QList<TGridColumn>> FromBytes(const QByteArray& bytes, QString* error = nullptr);

    // Writes the file atomically; false (and `error`) when it cannot be written.
    static bool Save(const QString& path, const QList<TGridColumn>& columns, QString* error = nullptr);
    // Nothing for a missing, unreadable or damaged file.
    static std::optional<QList<TGridColumn>> Load(const QString& path, QString* error = nullptr);
};
