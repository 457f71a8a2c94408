#pragma once

#include "Money.h"
#include "cablecore_export.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// One fee item (a row of DEZU_YW_SFJJ) while the fee frame holds it.
struct CABLECORE_EXPORT TSfxmItem
{
    qint64 SFJJ_ID = 0; // 0 until the item is written
    qint64 SFID_SFJJ = 0;
    qint64 YHID_SFJJ = 0;
    int XH_SFJJ = 0;
    QString SFXM_SFJJ;
    QString JJDW_SFJJ;
    QString JJBZ_SFJJ;
    Money YSJE;
    Money JMJE;
    QString JMYJ;
    QString SFBM;
    QString YWLB;
    QString JJ_JBR;

    Money SSJE() const { return YSJE - JMJE; }
    bool operator==(const TSfxmItem&) const = default;
};

// The fee-item manager: the items of one fee record, pending in memory from seeding until
// the fee frame's save hands them to the business core (this class writes nothing), and the item
// model of the frame's grid. Columns are the item's fields plus the computed SSJE.
class CABLECORE_EXPORT TZqDezuSfxm : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TZqDezuSfxm(QObject* parent = nullptr);
    ~TZqDezuSfxm() override;

    // Drops the pending items and opens the open items of the fee record under the business
    // word; for mode "ADD" then seeds from the fee standards (AddInitSfxm).
    void InitSfxm(const QString& mode, const QString& feeRecord, const QString& userId, const QString& ywlb,
                  const QString& yhlb);
    // Appends one item per fee standard of the business word and category, numbered from 1.
    // Only a business word of the business-type table has standards. Returns the count.
    int AddInitSfxm(const QString& feeRecord, const QString& userId, const QString& ywlb,
                    const QString& yhlb);

    // Opens the item dialog for a new item; true when one was added.
    bool Sfxm_Add();
    // Opens the item dialog on the current item; true when it was changed.
    bool Sfxm_Edit();
    // Deletes the current item without asking, then renumbers; true when one was deleted.
    bool Sfxm_Del();

    // The current item (the grid's current row); -1 when none.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);

    const QList<TSfxmItem>& Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }
    void AddItem(TSfxmItem item);
    void ReplaceItem(int row, const TSfxmItem& item);
    void RemoveItem(int row);
    // Numbers the items 1..n in their order.
    void SetXh();

    // Every item belongs to this fee record, subscriber and business word.
    void SetOwner(qint64 feeRecord, qint64 userId, const QString& ywlb);
    QString Ywlb() const { return m_ywlb; }
    qint64 UserId() const { return m_userId; }
    // True while items were added, changed or deleted and not written.
    bool HasPendingChanges() const;
    // Drops every pending change: back to the items as last opened or written.
    void CancelUpdates();

    // Checks one item as typed in the item dialog; empty when it is sound.
    static QString CheckItem(const QString& name, const QString& ysje, const QString& jmje, TSfxmItem* item);

    static const QStringList& FieldNames();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void ItemsChanged();

private:
    void Reset(const QList<TSfxmItem>& items);

    QList<TSfxmItem> m_items;
    QList<TSfxmItem> m_stored; // as opened or last written
    int m_current = -1;
    bool m_dirty = false;
    qint64 m_feeRecord = 0;
    qint64 m_userId = 0;
    QString m_ywlb;
};
