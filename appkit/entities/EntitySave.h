#pragma once

#include "MessageSeam.h"
#include "TDbError.h"
#include "TRefusal.h"
#include "TSQLControl.h"

#include <QDebug>

#include <exception>

// Pieces the entity dialogs of the three frameworks share (basic-data dialogs, business-record
// dialogs, entity manager).

// Binds the dialog's controls to the columns of `table` as the data set `rows` lists them (an
// empty read gives the columns), typed by the table's declared columns.
inline void BindColumns(TSQLControl* control, DataSet* rows, const QString& table)
{
    control->SetTgDataSet(rows);
    control->SetTableName(table);
    control->GetDatasetFields();
    control->SetAllWinControl();
}

// "对不起,数据保存失败!" with the cause, after the save was rolled back; the failing statement
// goes to the log only. A refusal of the save is shown as it stands.
inline void SaveFailedMessage(const std::exception& error)
{
    if (const auto* refusal = dynamic_cast<const TRefusal*>(&error)) {
        Msg::Warn(refusal->Message(), QStringLiteral("提示"));
        return;
    }
    QString detail = QString::fromUtf8(error.what());
    if (const auto* db = dynamic_cast<const TDbError*>(&error)) {
        qWarning().noquote() << "save failed:" << db->DriverText() << "|" << db->Statement();
        detail = db->ShownText();
    }
    Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + detail, QStringLiteral("提示"));
}
