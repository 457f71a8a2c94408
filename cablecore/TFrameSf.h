#pragma once

#include "Money.h"
#include "TFeeSave.h"
#include "TSfCalc.h"
#include "TZqForm.h"
#include "cablecore_export.h"

#include <QFrame>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZqDBGrid;
class TZqDezuSfxm;

// The fee frame embedded in every business dialog that costs the subscriber money: the fee
// items seeded from the fee standards, what is due after the balance, the amount paid and
// the change, and the invoice. Nothing reaches the database before SaveData, which writes
// the items, the fee record, the invoice and the balance through the fee-save operation.
class CABLECORE_EXPORT TFrameSf : public QFrame
{
    Q_OBJECT
public:
    explicit TFrameSf(QWidget* parent = nullptr);
    ~TFrameSf() override;

    // Makes the frame inside `parent`, filling it.
    static TFrameSf* FrameShow(QWidget* parent, TFormEntityAction action);

    // Prepares the frame for one subscriber. The items are seeded again when the business word
    // or the category differs from the last seeding; otherwise they stay and pass to the
    // subscriber given.
    void InitShow(const QString& ywlb, const QString& userId, const QString& yhlb, const QString& userName,
                  const QString& balance);
    // Recomputes the money boxes, the change included.
    void CalcSfJe();
    // Writes items, fee record, invoice and balance in one transaction of its own; a refused or
    // failed save says why after the rollback, writes nothing and gives false. Not for a caller
    // with an open transaction: a paid business hands SaveInput to its operation instead.
    bool SaveData();
    // Drops the pending item changes.
    void CloseFrame();

    // For a host whose operation saves the fee with its own writes: the save's input as the
    // page stands, or nothing after the page said what is wrong with it (called before the
    // operation's transaction opens) ...
    std::optional<TFeeSaveInput> SaveInput();
    // ... and, once the save went through, what the page keeps of it.
    void Saved(const TFeeSaveResult& result);

    // The amounts as the boxes stand now; a paid text that is no number counts as 0.
    TSfResult Result() const;

    // The page the clerk sees, kept before it is reckoned again ...
    struct Shown
    {
        bool valid = false; // false before the page was first shown
        QString userId;
        QString ywlb;
        QString category;   // the category the items were seeded for
        QString items;      // the items as the grid shows them
        QString receivable; // 本次应收
        Money balance;
        QString actual;  // 实际应收
        QString change;  // as the change box shows it
        QString left;    // 剩余余额
        QString invoice; // 开票金额
    };
    Shown ShownMoney() const;
    // ... and what of it differs now, one line each, whatever made it differ (the subscriber's
    // balance or category changed under the page, another step); nothing when the page reckons
    // for someone else now. What the clerk typed stays as typed and is not among them.
    QStringList ChangedSince(const Shown& before) const;
    // The message telling those lines; empty without any.
    static QString ChangesText(const QStringList& lines);
    // When the items were seeded from a category and business without a fee standard: says so
    // (the page then has no items and nothing due); else empty.
    QString NoStandardText() const;

    TFormEntityAction Action() const { return m_action; }
    TZqDezuSfxm* Sfxm() const { return m_sfxm; }
    TZqDBGrid* Grid() const { return m_grid; }
    QString Ywlb() const { return m_ywlb; }
    QString UserId() const { return m_userId; }
    QString Payer() const { return m_payer; }
    QString Clerk() const { return m_clerk; }
    Money Balance() const { return m_balance; }
    // Key of the fee record written by the last successful save; empty before.
    QString FeeRecordKey() const { return m_feeRecordKey; }
    // The fee record's amount (SFJE) of the last successful save; "0" before.
    QString Sfje() const { return m_sfje; }

    QLabel* ReceivableLabel() const { return m_lbBcys; }
    QLabel* BalanceLabel() const { return m_lbScye; }
    QLineEdit* ActualEdit() const { return m_edSjys; }
    QLineEdit* PaidEdit() const { return m_edSsje; }
    QLineEdit* ChangeEdit() const { return m_edZs; }
    QLabel* BalanceLeftLabel() const { return m_lbSyye; }
    QCheckBox* KeepChangeBox() const { return m_ykFlag; }
    QCheckBox* InvoiceBox() const { return m_cbKp; }
    QLineEdit* InvoiceNoEdit() const { return m_edFpbh; }
    QLineEdit* InvoiceAmountEdit() const { return m_edKpje; }
    QPushButton* AddButton() const { return m_btAdd; }
    QPushButton* EditButton() const { return m_btEdit; }
    QPushButton* DeleteButton() const { return m_btDel; }

private:
    void ShowChange();
    void ItemAction(bool (TZqDezuSfxm::*action)());
    TSfInput CalcInput() const;

    TFormEntityAction m_action = faAdd;
    TZqDezuSfxm* m_sfxm;
    TZqDBGrid* m_grid;
    QPushButton* m_btAdd;
    QPushButton* m_btEdit;
    QPushButton* m_btDel;
    QLabel* m_lbBcys;
    QLabel* m_lbScye;
    QLineEdit* m_edSjys;
    QLineEdit* m_edSsje;
    QLineEdit* m_edZs;
    QLabel* m_lbSyye;
    QCheckBox* m_ykFlag;
    QComboBox* m_cbSffs;
    QCheckBox* m_cbKp;
    QLineEdit* m_edFpbh;
    QLineEdit* m_edKpje;

    QString m_ywlb;
    QString m_userId;
    QString m_seededYhlb = QStringLiteral("0");
    QString m_seededYwlb;
    QString m_payer;
    QString m_clerk;
    Money m_balance;
    bool m_balanceValid = true;
    QString m_feeRecordKey;
    QString m_sfje = QStringLiteral("0");
    bool m_saved = false;
    bool m_shown = false;
    bool m_invoiceTyped = false; // 开票金额 typed by the clerk: kept as typed
    bool m_noStandard = false;   // the last seeding found no fee standard
};
