#pragma once

#include "MessageSeam.h"
#include "TDbError.h"
#include "TEntityStore.h"
#include "TRefusal.h"
#include "TSQLControl.h"

#include <QDebug>
#include <QLineEdit>

#include <exception>
#include <functional>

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

// The record of what a dialog's binder gathered: a new one, or the edited row of `key`.
inline TEntityRecord GatheredRecord(TEntityKind kind, const QString& caption, const TRecordValues& values,
                                    bool adding, const QVariant& key)
{
    TEntityRecord record;
    record.kind = kind;
    record.caption = caption;
    record.table = values.table;
    record.columns = values.columns;
    record.adding = adding;
    record.key = key;
    return record;
}

// Has the entity save write the record `gather` gives (it reads the controls before the save
// begins). The number the save took goes into `numberEdit`; a failure is shown after the
// rollback, and then `failed` runs. True when saved.
template <typename Gather>
bool SaveGathered(Gather&& gather, QLineEdit* numberEdit = nullptr, const std::function<void()>& failed = {})
{
    try {
        const TEntitySaved saved = TEntityStore::Save(gather());
        if (numberEdit && !saved.number.isEmpty())
            numberEdit->setText(saved.number);
        return true;
    } catch (const std::exception& e) {
        SaveFailedMessage(e);
    }
    if (failed)
        failed();
    return false;
}
