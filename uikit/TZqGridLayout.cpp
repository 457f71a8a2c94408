/*
 * Converts a grid's column list to and from the versioned JSON layout text, and reads or writes
 * that text as a file. ToBytes always writes the field, title, width, visible and footer keys of
 * each column. FromBytes first checks the format name, the version range and the column list, then
 * checks each column's keys and fills in defaults; the first bad column rejects the whole text.
 * Save and Load wrap the two with file handling, and Load passes problems with existing files to
 * TConfigProblems.
 */
#include "TZqGridLayout.h"

#include "TConfigProblems.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString kFormatName = QStringLiteral("opsdesk-grid-layout");

// Any kind not matched falls through to "none", so every written footer is one that footerKind
// reads back.
QString footerName(TFooterKind kind)
{
    switch (kind) {
    case TFooterKind::Sum:
        return QStringLiteral("sum");
    case TFooterKind::Count:
        return QStringLiteral("count");
    case TFooterKind::None:
        break;
    }
    return QStringLiteral("none");
}

// Case is ignored and an empty or missing footer counts as none, so "SUM" gives Sum and "" gives
// None. Any other text, such as "total", gives nothing, which FromBytes turns into a rejection.
std::optional<TFooterKind> footerKind(const QString& name)
{
    if (name.compare(QStringLiteral("sum"), Qt::CaseInsensitive) == 0)
        return TFooterKind::Sum;
    if (name.compare(QStringLiteral("count"), Qt::CaseInsensitive) == 0)
        return TFooterKind::Count;
    if (name.isEmpty() || name.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return TFooterKind::None;
    return std::nullopt;
}

// Sets the reason only when the caller asked for one, and returns the empty result so each check
// can end with return fail(...).
std::optional<QList<TGridColumn>> fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

QByteArray TZqGridLayout::ToBytes(const QList<TGridColumn>& columns)
{
    QJsonArray list;
    for (const TGridColumn& column : columns) {
        QJsonObject item;
        item.insert(QStringLiteral("field"), column.fieldName);
        item.insert(QStringLiteral("title"), column.title);
        // A negative width is written as 0, which means the grid's default width.
        item.insert(QStringLiteral("width"), qMax(0, column.width));
        item.insert(QStringLiteral("visible"), column.visible);
        item.insert(QStringLiteral("footer"), footerName(column.footer));
        // The two marks are written only when set; a reader takes a missing mark as false, so a
        // round trip keeps both values.
        if (column.money)
            item.insert(QStringLiteral("money"), true);
        if (column.yesNo)
            item.insert(QStringLiteral("yesno"), true);
        list.append(item);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormatName);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("columns"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QList<TGridColumn>> TZqGridLayout::FromBytes(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, parseError.errorString());
    // For text that is valid JSON but no object, object() is empty and the format check below
    // rejects it too.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormatName)
        return fail(error, QStringLiteral("not a grid layout"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a JSON number from 1 to kVersion. With kVersion 1, a file of version 2
    // is rejected.
    if (!version.isDouble() || version.toInt() < 1 || version.toInt() > kVersion)
        return fail(error, QStringLiteral("unknown layout version"));
    const QJsonValue list = root.value(QStringLiteral("columns"));
    if (!list.isArray())
        return fail(error, QStringLiteral("no column list"));

    QList<TGridColumn> columns;
    for (const QJsonValue& value : list.toArray()) {
        // A list entry that is no object yields an empty object, so its field is empty and one
        // check covers both cases.
        const QJsonObject item = value.toObject();
        TGridColumn column;
        column.fieldName = item.value(QStringLiteral("field")).toString().trimmed();
        if (!value.isObject() || column.fieldName.isEmpty())
            return fail(error, QStringLiteral("column without a field"));
        // A title that is missing or not a string falls back to the field name.
        column.title = item.value(QStringLiteral("title")).toString(column.fieldName);
        const QJsonValue width = item.value(QStringLiteral("width"));
        // A missing width reads as 0, the default; a width that is present must be a number, and
        // negatives are clamped to 0 below.
        if (!width.isUndefined() && !width.isDouble())
            return fail(error, QStringLiteral("bad column width"));
        column.width = qMax(0, width.toInt());
        const QJsonValue visible = item.value(QStringLiteral("visible"));
        if (!visible.isUndefined() && !visible.isBool())
            return fail(error, QStringLiteral("bad column visibility"));
        // A missing visibility means shown.
        column.visible = visible.toBool(true);
        const auto footer = footerKind(item.value(QStringLiteral("footer")).toString());
        if (!footer)
            return fail(error, QStringLiteral("bad column footer"));
        column.footer = *footer;
        const QJsonValue money = item.value(QStringLiteral("money"));
        if (!money.isUndefined() && !money.isBool())
            return fail(error, QStringLiteral("bad column money mark"));
        column.money = money.toBool(false);
        const QJsonValue yesNo = item.value(QStringLiteral("yesno"));
        if (!yesNo.isUndefined() && !yesNo.isBool())
            return fail(error, QStringLiteral("bad column flag mark"));
        column.yesNo = yesNo.toBool(false);
        columns.append(column);
    }
    return columns;
}

bool TZqGridLayout::Save(const QString& path, const QList<TGridColumn>& columns, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToBytes(columns)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QList<TGridColumn>> TZqGridLayout::Load(const QString& path, QString* error)
{
    QFile file(path);
    // A missing file is not reported, only an existing one that cannot be opened; both cases
    // return nothing with the open error.
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            TConfigProblems::Report(path, false, file.errorString());
        return fail(error, file.errorString());
    }
    QString why;
    auto columns = FromBytes(file.readAll(), &why);
    if (!columns) {
        // Text that opens but does not parse is reported with the parser's reason.
        TConfigProblems::Report(path, true, why);
        return fail(error, why);
    }
    return columns;
}
