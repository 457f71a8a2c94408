#include "TZqDezuSfxm.h"

#include "CableDb.h"
#include "DataSet.h"
#include "MessageSeam.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqDBGrid.h"
#include "TfrmSfxm_Add.h"

#include <QSet>

namespace {

enum Column { cId, cSfid, cYhid, cXh, cSfxm, cJjdw, cJjbz, cYsje, cJmje, cSsje, cJmyj, cSfbm, cYwlb, cJbr };

qint64 KeyOf(const QString& text)
{
    return text.trimmed().toLongLong();
}

Money MoneyOf(const QVariant& value)
{
    return TZqDBGrid::CellMoney(value).value_or(Money());
}

QString Text(const DataSet& rows, const char* field)
{
    return rows.FieldByName(QLatin1String(field)).AsString();
}

} // namespace

TZqDezuSfxm::TZqDezuSfxm(QObject* parent) : QAbstractTableModel(parent) {}

TZqDezuSfxm::~TZqDezuSfxm() = default;

const QStringList& TZqDezuSfxm::FieldNames()
{
    static const QStringList names = {
        QStringLiteral("SFJJ_ID"),   QStringLiteral("SFID_SFJJ"), QStringLiteral("YHID_SFJJ"),
        QStringLiteral("XH_SFJJ"),   QStringLiteral("SFXM_SFJJ"), QStringLiteral("JJDW_SFJJ"),
        QStringLiteral("JJBZ_SFJJ"), QStringLiteral("YSJE"),      QStringLiteral("JMJE"),
        QStringLiteral("SSJE"),      QStringLiteral("JMYJ"),      QStringLiteral("SFBM"),
        QStringLiteral("YWLB"),      QStringLiteral("JJ_JBR")};
    return names;
}

void TZqDezuSfxm::Reset(const QList<TSfxmItem>& items)
{
    beginResetModel();
    m_items = items;
    m_current = m_items.isEmpty() ? -1 : 0;
    endResetModel();
    emit ItemsChanged();
}

void TZqDezuSfxm::InitSfxm(const QString& mode, const QString& feeRecord, const QString& userId,
                           const QString& ywlb, const QString& yhlb)
{
    m_feeRecord = KeyOf(feeRecord);
    m_userId = KeyOf(userId);
    m_ywlb = ywlb.trimmed();

    QList<TSfxmItem> items;
    if (m_feeRecord != 0) { // a fee record not yet written has no items stored
        DataSet rows(&CableDb(), nullptr);
        rows.SetSQL(QStringLiteral("select SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,JJDW_SFJJ,JJBZ_SFJJ,"
                                   "YSJE,JMJE,JMYJ,SFBM,YWLB,JJ_JBR from DEZU_YW_SFJJ "
                                   "where SFID_SFJJ=? and YWLB=? and SF_FLAG=? order by XH_SFJJ,SFJJ_ID"),
                    {m_feeRecord, m_ywlb, int(TFeeItemFlag::Open)});
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TSfxmItem item;
            item.SFJJ_ID = rows.FieldByName(QStringLiteral("SFJJ_ID")).AsInteger();
            item.SFID_SFJJ = rows.FieldByName(QStringLiteral("SFID_SFJJ")).AsInteger();
            item.YHID_SFJJ = rows.FieldByName(QStringLiteral("YHID_SFJJ")).AsInteger();
            item.XH_SFJJ = int(rows.FieldByName(QStringLiteral("XH_SFJJ")).AsInteger());
            item.SFXM_SFJJ = Text(rows, "SFXM_SFJJ");
            item.JJDW_SFJJ = Text(rows, "JJDW_SFJJ");
            item.JJBZ_SFJJ = Text(rows, "JJBZ_SFJJ");
            item.YSJE = MoneyOf(rows.Value(QStringLiteral("YSJE")));
            item.JMJE = MoneyOf(rows.Value(QStringLiteral("JMJE")));
            item.JMYJ = Text(rows, "JMYJ");
            item.SFBM = Text(rows, "SFBM");
            item.YWLB = Text(rows, "YWLB");
            item.JJ_JBR = Text(rows, "JJ_JBR");
            items.append(item);
        }
    }
    m_stored = items;
    m_dirty = false;
    Reset(items);
    if (mode.trimmed().compare(QStringLiteral("ADD"), Qt::CaseInsensitive) == 0)
        AddInitSfxm(feeRecord, userId, ywlb, yhlb);
}

int TZqDezuSfxm::AddInitSfxm(const QString& feeRecord, const QString& userId, const QString& ywlb,
                             const QString& yhlb)
{
    m_feeRecord = KeyOf(feeRecord);
    m_userId = KeyOf(userId);
    m_ywlb = ywlb.trimmed();
    const QString word = m_ywlb;
    const QVariant known =
        CableDb().Scalar(QStringLiteral("select count(*) from DEZU_JB_YWLBGL where YWLB=?"), {word});
    if (known.toLongLong() == 0)
        return 0;
    DataSet standards(&CableDb(), nullptr);
    standards.SetSQL(QStringLiteral("select XMMC, NEWBZ from V_DEZU_JB_SFBB_FZ where YWLB=? and YHLB=? "
                                    "order by YWSFFZGL_ID"),
                     {word, yhlb.trimmed()});
    standards.Open();
    int count = 0;
    for (standards.First(); !standards.Eof(); standards.Next()) {
        TSfxmItem item; // AddItem stamps the fee record, subscriber and business word
        item.XH_SFJJ = ++count;
        item.SFXM_SFJJ = Text(standards, "XMMC");
        item.YSJE = MoneyOf(standards.Value(QStringLiteral("NEWBZ")));
        AddItem(item);
    }
    if (count > 0)
        SetXh();
    return count;
}

void TZqDezuSfxm::SetCurrentRow(int row)
{
    m_current = (row >= 0 && row < m_items.size()) ? row : (m_items.isEmpty() ? -1 : 0);
}

void TZqDezuSfxm::AddItem(TSfxmItem item)
{
    item.SFID_SFJJ = m_feeRecord;
    item.YHID_SFJJ = m_userId;
    item.YWLB = m_ywlb;
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
    m_current = row;
    m_dirty = true;
    emit ItemsChanged();
}

void TZqDezuSfxm::ReplaceItem(int row, const TSfxmItem& item)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = item;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    m_dirty = true;
    emit ItemsChanged();
}

void TZqDezuSfxm::RemoveItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
    SetCurrentRow(qMin(row, int(m_items.size()) - 1));
    m_dirty = true;
    SetXh();
}

void TZqDezuSfxm::SetXh()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].XH_SFJJ = i + 1;
    if (!m_items.isEmpty())
        emit dataChanged(index(0, cXh), index(int(m_items.size()) - 1, cXh));
    emit ItemsChanged();
}

bool TZqDezuSfxm::Sfxm_Add()
{
    TfrmSfxm_Add dialog;
    TSfxmItem item;
    dialog.SetItem(item, true);
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return false;
    AddItem(dialog.Item());
    SetXh();
    return true;
}

bool TZqDezuSfxm::Sfxm_Edit()
{
    if (m_current < 0 || m_current >= m_items.size())
        return false;
    TfrmSfxm_Add dialog;
    dialog.SetItem(m_items[m_current], false);
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return false;
    ReplaceItem(m_current, dialog.Item());
    return true;
}

bool TZqDezuSfxm::Sfxm_Del()
{
    if (m_current < 0 || m_current >= m_items.size())
        return false;
    RemoveItem(m_current);
    return true;
}

void TZqDezuSfxm::SetOwner(qint64 feeRecord, qint64 userId, const QString& ywlb)
{
    m_feeRecord = feeRecord;
    m_userId = userId;
    m_ywlb = ywlb.trimmed();
    bool changed = false;
    for (TSfxmItem& item : m_items) {
        if (item.SFID_SFJJ == m_feeRecord && item.YHID_SFJJ == m_userId && item.YWLB == m_ywlb)
            continue;
        item.SFID_SFJJ = m_feeRecord;
        item.YHID_SFJJ = m_userId;
        item.YWLB = m_ywlb;
        changed = true;
    }
    if (changed) {
        m_dirty = true;
        emit dataChanged(index(0, 0), index(int(m_items.size()) - 1, columnCount() - 1));
    }
}

bool TZqDezuSfxm::HasPendingChanges() const
{
    return m_dirty && m_items != m_stored;
}

void TZqDezuSfxm::CancelUpdates()
{
    m_dirty = false;
    Reset(m_stored);
}

QString TZqDezuSfxm::CheckItem(const QString& name, const QString& ysje, const QString& jmje, TSfxmItem* item)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("对不起，【收费项目】不能为空！");
    // Read and bounded as the save reads and bounds them, so that the save takes every item kept.
    Money receivable;
    QString refusal =
        TAmountCheck::Refusal(ysje, QStringLiteral("应收金额"), TAmountCheck::Sign::NotNegative, &receivable);
    Money reduction;
    if (refusal.isEmpty() && !jmje.trimmed().isEmpty())
        refusal = TAmountCheck::Refusal(jmje, QStringLiteral("减免金额"), TAmountCheck::Sign::NotNegative,
                                        &reduction);
    if (!refusal.isEmpty())
        return refusal;
    if (reduction > receivable)
        return QStringLiteral("减免金额不能大于应收金额！");
    if (item) {
        item->SFXM_SFJJ = name.trimmed().left(30);
        item->YSJE = receivable;
        item->JMJE = reduction;
    }
    return QString();
}

int TZqDezuSfxm::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int TZqDezuSfxm::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FieldNames().size());
}

QVariant TZqDezuSfxm::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const TSfxmItem& item = m_items.at(index.row());
    switch (index.column()) {
    case cId:
        return item.SFJJ_ID == 0 ? QVariant() : QVariant(item.SFJJ_ID);
    case cSfid:
        return item.SFID_SFJJ;
    case cYhid:
        return item.YHID_SFJJ;
    case cXh:
        return item.XH_SFJJ;
    case cSfxm:
        return item.SFXM_SFJJ;
    case cJjdw:
        return item.JJDW_SFJJ;
    case cJjbz:
        return item.JJBZ_SFJJ;
    case cYsje:
        return item.YSJE.ToString();
    case cJmje:
        return item.JMJE.ToString();
    case cSsje:
        return item.SSJE().ToString();
    case cJmyj:
        return item.JMYJ;
    case cSfbm:
        return item.SFBM;
    case cYwlb:
        return item.YWLB;
    case cJbr:
        return item.JJ_JBR;
    }
    return QVariant();
}

QVariant TZqDezuSfxm::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    return FieldNames().value(section);
}
