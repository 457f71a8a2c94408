#include "Tfrm_Bgywsg.h"

#include "ControlProps.h"
#include "MessageSeam.h"
#include "TCommonWordMemo.h"
#include "TSQLGenerator.h"
#include "TZqDezuBgyw.h"
#include "TZqDezuYwAction.h"

#include <QLineEdit>

namespace {

// The step's state may have changed since the toolbar checked it: checked again inside the
// save's transaction.
bool Allowed(const QString& refusal, QWidget* form)
{
    if (refusal.isEmpty())
        return true;
    Msg::Warn(refusal, QStringLiteral("提示"), form);
    return false;
}

} // namespace

Tfrm_YwbgsgSq::Tfrm_YwbgsgSq(QWidget* parent) : Tfrm_BzsgSq(parent) {}

void Tfrm_YwbgsgSq::FormShow()
{
    Tfrm_BzsgSq::FormShow();
    SGLX->setText(windowTitle());
    OBJ_ID->setText(ListText(QStringLiteral("ObjId")));
}

void Tfrm_YwbgsgSq::Save()
{
    const QString sglx = SGLX->text();
    const QString change = OBJ_ID->text();
    const bool saved = Submit([&] {
        if (FormAction() == raAdd && !Allowed(TZqDezuBgyw::SqRefusal(sglx, change), this))
            return false;
        return TZqDezuYwAction::UpdateBgywState(sglx, change);
    });
    if (saved)
        accept();
}

Tfrm_BgywSgcb::Tfrm_BgywSgcb(QWidget* parent)
    : TfrmBzsgNote(false, parent), m_required(new TSQLGenerator(this))
{
    ReadFieldAs(QStringLiteral("SQR"), QStringLiteral("SG_SQR"));
    ReadFieldAs(QStringLiteral("SQ_DATE"), QStringLiteral("SG_SQ_DATE"));
    YWLX->setText(QStringLiteral("施工催办"));
    ControlProps::SetHint(YW_REMARK, QStringLiteral("施工催办用语"));
    m_required->SetControlOwner(this);
    m_required->Columns().Add(QStringLiteral("SGGL_YWCL_ID"), dtNumber, QString(), true);
    m_required->Columns().Add(QStringLiteral("YW_REMARK"), dtString, QStringLiteral("催办说明"), false);
    m_required->SetAllControl();
}

void Tfrm_BgywSgcb::Save()
{
    m_required->ValuesRead = false;
    if (!m_required->CheckValue())
        return;
    const QString order = SGGLID_YWCL->text();
    const bool saved = Submit([&] {
        if (FormAction() == raAdd && !Allowed(TZqDezuBgyw::CbRefusal(order), this))
            return false;
        TZqDezuYwAction::UpdateSgglState(TYwActionType_Sggl::SGCB, order);
        return true;
    });
    if (saved)
        accept();
}

Tfrm_BgywSgys::Tfrm_BgywSgys(QWidget* parent) : TfrmBzsgNote(true, parent)
{
    ReadFieldAs(QStringLiteral("SQR"), QStringLiteral("SG_SQR"));
    ReadFieldAs(QStringLiteral("SQ_DATE"), QStringLiteral("SG_SQ_DATE"));
    YWLX->setText(QStringLiteral("变更业务施工验收"));
}

void Tfrm_BgywSgys::Save()
{
    const QString order = SGGLID_YWCL->text();
    const bool saved = Submit([&] {
        if (FormAction() == raAdd && !Allowed(TZqDezuBgyw::YsRefusal(order), this))
            return false;
        return TZqDezuYwAction::UpdateSgysOfObjState(order);
    });
    if (saved)
        accept();
}
