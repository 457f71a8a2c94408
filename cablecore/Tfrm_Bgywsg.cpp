/*
 * Construction dialogs raised on a change record. The order dialog swaps in the list's
 * new-subscriber columns where they exist, runs the base show, then takes its type from the
 * caption and its object from ObjId. The urging and acceptance dialogs read the applicant and date
 * from the construction columns. Urging also checks its required fields before the base save runs.
 */
#include "Tfrm_Bgywsg.h"

#include "ControlProps.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TSQLGenerator.h"

#include <QLineEdit>

Tfrm_YwbgsgSq::Tfrm_YwbgsgSq(QWidget* parent) : Tfrm_BzsgSq(parent) {}

void Tfrm_YwbgsgSq::FormShow()
{
    // A move or transfer is built at the new subscriber's place: where the list carries the
    // new subscriber's value of a field, the crew is shown that one.
    DataSet* list = DataEntity() ? DataEntity()->ZqQuery() : nullptr;
    // For each of these six fields, a list column named with "_NEW" appended, such as YH_NO_NEW,
    // replaces the plain field. Without it the plain field is kept.
    for (const QString& field : {QStringLiteral("YH_NO"), QStringLiteral("YH_NAME"), QStringLiteral("LXDH"),
                                 QStringLiteral("BZDZ"), QStringLiteral("YHLB"), QStringLiteral("BZCS")})
        if (list && list->HasField(field + QStringLiteral("_NEW")))
            ReadFieldAs(field, field + QStringLiteral("_NEW"));
    Tfrm_BzsgSq::FormShow();
    SGLX->setText(windowTitle());
    // toLongLong gives 0 when ObjId is empty or not a number.
    m_object = ListText(QStringLiteral("ObjId")).toLongLong();
}

Tfrm_BgywSgcb::Tfrm_BgywSgcb(QWidget* parent)
    : TfrmBzsgNote(false, parent), m_required(new TSQLGenerator(this))
{
    ReadFieldAs(QStringLiteral("SQR"), QStringLiteral("SG_SQR"));
    ReadFieldAs(QStringLiteral("SQ_DATE"), QStringLiteral("SG_SQ_DATE"));
    YWLX->setText(QStringLiteral("施工催办"));
    ControlProps::SetHint(YW_REMARK, QStringLiteral("施工催办用语"));
    m_required->SetControlOwner(this);
    // The construction business id is a required number. The urging note is an optional text,
    // named "催办说明".
    m_required->Columns().Add(QStringLiteral("SGGL_YWCL_ID"), dtNumber, QString(), true);
    m_required->Columns().Add(QStringLiteral("YW_REMARK"), dtString, QStringLiteral("催办说明"), false);
    m_required->SetAllControl();
}

void Tfrm_BgywSgcb::Save()
{
    // Cleared on every attempt, so each check starts from fresh values.
    m_required->ValuesRead = false;
    // A failed check returns here, so nothing is saved.
    if (!m_required->CheckValue())
        return;
    TfrmBzsgNote::Save();
}

Tfrm_BgywSgys::Tfrm_BgywSgys(QWidget* parent) : TfrmBzsgNote(true, parent)
{
    ReadFieldAs(QStringLiteral("SQR"), QStringLiteral("SG_SQR"));
    ReadFieldAs(QStringLiteral("SQ_DATE"), QStringLiteral("SG_SQ_DATE"));
    YWLX->setText(QStringLiteral("变更业务施工验收"));
}
