#pragma once

#include "MessageSeam.h"
#include "TCommonWordMemo.h"
#include "TZqDateEdit.h"
#include "TZqSpgl.h"

#include <QComboBox>

#include <optional>

// The fields of an approval dialog: approver, date and opinion, over the object the calling
// program names.
struct TApprovalFields
{
    QComboBox* approver = nullptr;
    TZqDateEdit* date = nullptr;
    TCommonWordMemo* opinion = nullptr;
    TSpglRecord object; // what is approved, its key and level; the approval's key once saved

    // The approval as typed; nothing after the message, with the focus on the field to mend.
    std::optional<TSpglRecord> Record(QWidget* dialog) const
    {
        TSpglRecord record = object;
        record.SPR = approver->currentText();
        record.SP_DATE = date->Date();
        record.SPYJ = opinion->toPlainText();
        const QString why = TZqSpgl::Check(record);
        if (why.isEmpty())
            return record;
        Msg::Warn(why, QStringLiteral("提示"), dialog);
        (record.SPR.trimmed().isEmpty() ? static_cast<QWidget*>(approver) : opinion)->setFocus();
        return std::nullopt;
    }
};
