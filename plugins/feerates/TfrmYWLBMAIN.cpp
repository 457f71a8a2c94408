/*
 * Sets up the generic list window for the business-type table DEZU_JB_YWLBGL with two columns, the
 * entry-dialog factory and the delete operation, and runs it modally on request.
 */
#include "TfrmYWLBMAIN.h"

#include "MessageSeam.h"
#include "TFeeStandards.h"
#include "TfrmYwlb_Add.h"

TfrmYWLBMAIN::TfrmYWLBMAIN(QWidget* parent)
    : TfrmJbListMain({QStringLiteral("业务类别管理"),
                      QStringLiteral("select * from DEZU_JB_YWLBGL"),
                      {{QStringLiteral("YWLB"), QStringLiteral("业务类别"), 120},
                       {QStringLiteral("REMARK"), QStringLiteral("说明"), 300}},
                      [] { return new TfrmYwlb_Add; },
                      &TFeeStandards::DeleteYwlb},
                     parent)
{
    setObjectName(QStringLiteral("frmYWLBMAIN"));
}

TfrmYWLBMAIN::~TfrmYWLBMAIN() = default;

// Always returns true.
bool RunYWLBGL(QWidget* parent)
{
    TfrmYWLBMAIN window(parent);
    Msg::Exec(&window);
    return true;
}
