#include "TZqDezuQtyw.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TQtywOps.h"
#include "TRefusal.h"
#include "TfrmSpgl.h"
#include "Tfrm_Qtyw.h"

namespace {

const QString kHint = QStringLiteral("提示");

TZqForm_JbClass FormOf(TQtywRecords::Kind kind)
{
    switch (kind) {
    case TQtywRecords::Yhui:
        return [] { return new Tfrm_Yhuigl; };
    case TQtywRecords::Ysk:
        return [] { return new Tfrm_Yskgl; };
    case TQtywRecords::Tzf:
        return [] { return new Tfrm_Tzfgl; };
    case TQtywRecords::Wlxc:
        return [] { return new Tfrm_Wlxcfgl; };
    case TQtywRecords::Tk:
        return [] { return new Tfrm_Tkgl; };
    }
    return {};
}

} // namespace

TZqDezuQtyw::TZqDezuQtyw(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuQtyw::~TZqDezuQtyw() = default;

bool TZqDezuQtyw::ListEmpty() const
{
    return !ZqQuery() || !ZqQuery()->Active() || ZqQuery()->IsEmpty();
}

void TZqDezuQtyw::RecordAction(TQtywRecords::Kind kind, TFormRunAction action)
{
    const TQtywRecords::Table& table = TQtywRecords::Of(kind);
    if (action == raDelete) {
        TZq_DataEntity_Jb::DeleteYWDataEntity(ZqQuery(), table.caption, [kind](const QVariant& key) {
            TQtywOps::Delete(kind, key.toLongLong());
        });
        return;
    }
    if (action == raEdit) {
        if (ListEmpty())
            return;
        // Read again: another clerk may have approved it since the list was read.
        const QString refusal = TQtywRecords::ChangeRefusal(kind, ZqQuery()->Value(table.key).toLongLong(),
                                                            QStringLiteral("修改"));
        if (!refusal.isEmpty()) {
            Msg::Warn(refusal, kHint);
            return;
        }
    }
    TZq_DataEntity_Jb::CreateYWDataEntity(ZqQuery(), FormOf(kind), action, table.caption, ZqQuery(),
                                          QStringLiteral("0"));
}

void TZqDezuQtyw::YhuiGl(TFormRunAction action)
{
    RecordAction(TQtywRecords::Yhui, action);
}

void TZqDezuQtyw::YskGl(TFormRunAction action)
{
    RecordAction(TQtywRecords::Ysk, action);
}

void TZqDezuQtyw::TzfGl(TFormRunAction action)
{
    RecordAction(TQtywRecords::Tzf, action);
}

void TZqDezuQtyw::WlxcGl(TFormRunAction action)
{
    RecordAction(TQtywRecords::Wlxc, action);
}

void TZqDezuQtyw::TkGl(TFormRunAction action)
{
    RecordAction(TQtywRecords::Tk, action);
}

void TZqDezuQtyw::Sh_App(const QString& spObj, const QString& table, const QString& keyColumn)
{
    if (ListEmpty())
        return;
    // Only the approved-record tables, each with its own key column.
    const std::optional<TQtywRecords::Kind> kind = TQtywRecords::ByTable(table);
    if (!kind || TQtywRecords::Of(*kind).key.compare(keyColumn, Qt::CaseInsensitive) != 0)
        return;
    DataSet* list = ZqQuery();
    const QVariant bookmark = list->Value(keyColumn);
    const qint64 key = bookmark.toLongLong();
    // What the approver sees in the row is what he approves; the save compares it again.
    const TQtywRecords::Table& t = TQtywRecords::Of(*kind);
    const TQtywRecords::Seen seen = TQtywRecords::SeenIn(
        *kind,
        t.userColumn.isEmpty() || !list->HasField(t.userColumn) ? QVariant() : list->Value(t.userColumn),
        t.amountColumn.isEmpty() || !list->HasField(t.amountColumn) ? QVariant()
                                                                    : list->Value(t.amountColumn));
    const QString refusal = TQtywRecords::ApprovalRefusal(*kind, key, seen);
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, kHint);
    } else {
        RunSpManager(spObj, QString::number(key), QStringLiteral("1"), [k = *kind, key, seen] {
            try {
                TQtywRecords::Approve(k, key, seen);
            } catch (const TRefusal& e) {
                return e.Message();
            }
            return QString();
        });
    }
    // Read again either way: a refusal for a record changed elsewhere shows what it is now.
    list->Close();
    list->Open();
    if (list->Active())
        list->Locate(keyColumn, bookmark);
}

void TZqDezuQtyw::Approve(TQtywRecords::Kind kind)
{
    const TQtywRecords::Table& table = TQtywRecords::Of(kind);
    Sh_App(table.spObj, table.table, table.key);
}

void TZqDezuQtyw::Sh_Yhui()
{
    Approve(TQtywRecords::Yhui);
}

void TZqDezuQtyw::Sh_Ysk()
{
    Approve(TQtywRecords::Ysk);
}

void TZqDezuQtyw::Sh_Tzf()
{
    Approve(TQtywRecords::Tzf);
}

void TZqDezuQtyw::Sh_Tk()
{
    Approve(TQtywRecords::Tk);
}

void TZqDezuQtyw::NjGl(TFormRunAction) {}
