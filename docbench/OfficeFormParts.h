#pragma once

#include "ControlProps.h"
#include "RequiredFields.h"
#include "TCommonWordMemo.h"

// The remark memo with the phrases of "附加说明".
inline TCommonWordMemo* RemarkMemo(QWidget* parent, const QString& name)
{
    auto* memo = new TCommonWordMemo(parent);
    memo->setObjectName(name);
    ControlProps::SetHint(memo, QStringLiteral("附加说明"));
    memo->setMaximumHeight(80);
    return memo;
}
