/*
 * Runs the steps of a construction order and the network-line jobs on the row that is current in
 * the module's list (ZqQuery). ExectSggl first checks that the row's state may move to the
 * requested step. It then either opens the order dialog on that row or hands over to DeleteSggl,
 * which asks for confirmation, cancels the order inside one save and reopens the list. ExectWlxlgl
 * opens the network-line dialog with no such check.
 */
#include "TZqDezuSgyw.h"

#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TEntityManager.h"
#include "TOrderOps.h"
#include "TfrmSgyw.h"
#include "TfrmWlxlgl.h"

namespace {

const QString kOrderCaption = QStringLiteral("施工管理");
const QString kHint = QStringLiteral("提示");

// The list's state column and the module's step ("1" dispatch, "2" return, "3" acceptance)
// come as text; a step is the order state it leads to.
TYwActionType_Sggl OrderState(const QString& text)
{
    // Spaces around the text are trimmed first, so " 2" gives state 2; text that is not a number
    // converts to 0.
    return static_cast<TYwActionType_Sggl>(text.trimmed().toInt());
}

} // namespace

TZqDezuSgyw::TZqDezuSgyw(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuSgyw::~TZqDezuSgyw() = default;

QString TZqDezuSgyw::RefusedText()
{
    return TOrderOps::RefusedText();
}

bool TZqDezuSgyw::ListEmpty() const
{
    // No query, a closed query, no rows or a cursor past the end all count as having no current
    // row, so every caller then acts on nothing.
    return !ZqQuery() || !ZqQuery()->Active() || ZqQuery()->IsEmpty() || ZqQuery()->Eof();
}

QString TZqDezuSgyw::ListText(const QString& field) const
{
    if (ListEmpty() || !ZqQuery()->HasField(field))
        return QString();
    return ZqQuery()->Value(field).toString();
}

void TZqDezuSgyw::ExectSggl(TFormRunAction action, const QString& step)
{
    if (ListEmpty())
        return;
    // The row's state column and the requested step both pass through OrderState, so a delete is
    // checked in the same way as the dialog steps.
    if (!TOrderOps::StepAllowed(OrderState(ListText(QStringLiteral("state"))), OrderState(step))) {
        Msg::Warn(RefusedText(), kHint);
        return;
    }
    if (action == raDelete) {
        DeleteSggl(step);
        return;
    }
    TZq_DataEntity_Jb::CreateYWDataEntity<TfrmSgyw>(ZqQuery(), action, kOrderCaption, ZqQuery(), step);
}

void TZqDezuSgyw::DeleteSggl(const QString& step)
{
    TZq_DataEntity_Jb entity;
    entity.SetCaption(kOrderCaption);
    if (!entity.GetIniParams())
        return;
    if (Msg::Ask(entity.DeleteMessage, kHint) != QMessageBox::Yes)
        return;
    // The order's key comes from the list's SGGL_ID column. Afterwards the list is closed and
    // reopened so that its rows are read again.
    RunSave([&] { TOrderOps::Cancel(ListText(QStringLiteral("SGGL_ID")).toLongLong(), OrderState(step)); });
    ZqQuery()->Close();
    ZqQuery()->Open();
}

void TZqDezuSgyw::ExectWlxlgl(TFormEntityAction action, const QString& step)
{
    TEntityManager::CreateEntityManager<TfrmWlxlgl>(action, QStringLiteral("网络线路管理"), ZqQuery(),
                                                    ZqQuery(), step);
}

void TZqDezuSgyw::UpdateUserStateOfSg(const QString&, const QString&) {}
