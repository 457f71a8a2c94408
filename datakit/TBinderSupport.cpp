/*
 * Static helpers the binders share: finding a column's control by object name, reading the
 * declared column types through the connection, and warning the user about a failed check or a
 * missing data set.
 */
#include "TBinderSupport.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDBAction.h"

#include <QLabel>
#include <QWidget>

QWidget* TBinderSupport::ControlFor(const QObject* owner, const QString& column, bool windowedOnly)
{
    if (!owner || column.isEmpty())
        return nullptr;
    // Column "Qty" matches an object named "qtyw", because both sides are upper-cased.
    const QString wanted = column.toUpper() + u'W';
    QWidget* found = nullptr;
    const auto widgets = owner->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->objectName().toUpper() != wanted)
            continue;
        if (windowedOnly && qobject_cast<QLabel*>(widget))
            continue;
        // There is no break, so a later match replaces an earlier one and the last in findChildren
        // order wins.
        found = widget;
    }
    return found;
}

QHash<QString, TColumnKind> TBinderSupport::DeclaredKinds(const DataSet* dataset, const QString& table)
{
    QHash<QString, TColumnKind> kinds;
    TZqADOConnection* connection = dataset ? dataset->Connection() : nullptr;
    if (!connection)
        connection = CurDBAction;
    const QString source = dataset && !dataset->TableName().isEmpty() ? dataset->TableName() : table;
    // Only a plain identifier is queried; anything else gives an empty map.
    if (!connection || !TZqADOConnection::IsPlainIdentifier(source))
        return kinds;
    const QList<TColumnInfo> columns = connection->TableColumns(source);
    for (const TColumnInfo& column : columns)
        kinds.insert(column.name.toUpper(), TColumnKind::FromDeclared(column.declaredType));
    return kinds;
}

void TBinderSupport::ReportCheck(const QString& message, QWidget* control)
{
    Msg::Warn(message, QStringLiteral("提示"));
    // Focus moves only to a control that is enabled and accepts focus.
    if (control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

bool TBinderSupport::HaveDataSet(const DataSet* dataset)
{
    if (dataset)
        return true;
    Msg::Warn(QStringLiteral("对不起，请选择数据源！"), QStringLiteral("提示"));
    return false;
}
