/*
 * Sets up the generic list window for the fee-item table DEZU_JB_SFBZ with its caption, query,
 * five grid columns, entry-dialog factory and delete operation, and offers a function that runs it
 * modally.
 */
#include "TfrmSFBZMAIN.h"

#include "MessageSeam.h"
#include "TFeeStandards.h"
#include "TfrmSfbz_Add.h"

TfrmSFBZMAIN::TfrmSFBZMAIN(QWidget* parent)
    : TfrmJbListMain({QStringLiteral("收费标准管理"),
                      QStringLiteral("select * from DEZU_JB_SFBZ"),
                      {{QStringLiteral("XMMC"), QStringLiteral("项目名称"), 120},
                       {QStringLiteral("LB"), QStringLiteral("类别"), 90},
                       {QStringLiteral("SFBZ"), QStringLiteral("标准"), 70},
                       {QStringLiteral("JJDW"), QStringLiteral("单位"), 50},
                       {QStringLiteral("REMARK"), QStringLiteral("说明"), 200}},
                      [] { return new TfrmSfbz_Add; },
                      &TFeeStandards::DeleteSfbz},
                     parent)
{
    setObjectName(QStringLiteral("frmSFBZMAIN"));
}

TfrmSFBZMAIN::~TfrmSFBZMAIN() = default;

// The window exists only on the stack for the modal run, and the result is true whatever the user
// did.
bool RunSFBZGL(QWidget* parent)
{
    TfrmSFBZMAIN window(parent);
    Msg::Exec(&window);
    return true;
}
