#pragma once

#include "TChangeOps.h"
#include "TFeeSave.h"
#include "TZqForm_Jb.h"
#include "cablecore_export.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

class DataSet;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TCommonWordMemo;
class TFrameSf;
class TSQLGenerator;
class TUserDjFields;
class TZqDateEdit;

// Base of the service-change dialogs: the data page with the subscriber pick ("查询[&F]" over
// the active subscribers, Enter in the number box only shows the subscriber), and for the
// paid changes a second page with the fee frame, reached by "下一步[&N]" once everything the
// data page holds passed its checks. The save is one operation of the business core over the
// whole page: change record, subscriber states, fees and balances in one transaction.
class CABLECORE_EXPORT TfrmBgywBase : public TZqForm_Jb
{
    Q_OBJECT
public:
    QStackedWidget* Pages() const { return m_pages; }
    TFrameSf* FeeFrame() const { return m_frame; }
    QLineEdit* NumberBox() const { return m_number; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* PriorButton() const { return m_prior; }
    // "下一步[&N]" / "保存[&S]" of the paid changes, "保存[&S]" of the others.
    QPushButton* NextButton() const { return m_next; }
    QPushButton* ExitButton() const { return m_exit; }
    DataSet* qrUser() const { return m_user; }
    // The subscriber panel's value of a field, as shown.
    QString Shown(const QString& field) const;

    void Prior();
    void Next();
    // "查询[&F]": the lookup of the active subscribers; a pick fills the record.
    void PickUser();
    // Enter in the number box: shows the subscriber of that number.
    void FindByNumber();

protected:
    // `paid`: two pages with the fee frame. `numberName`: the number box's name.
    TfrmBgywBase(bool paid, const QString& numberName, QWidget* parent);
    // The subscriber pick group (number box, "查询[&F]", panel of `fields`) on the data page.
    void AddUserPanel(const QString& title, const QStringList& fields);
    // The data page's own rows go here.
    QFormLayout* Rows() const { return m_rows; }
    QWidget* DataPage() const { return m_dataPage; }
    void Finish();
    void ShowPanel(const std::function<QString(const QString&)>& value);
    void FormShow() override;

    // Copies the picked subscriber (qrUser's row) into the record's visible fields.
    virtual void Picked() {}
    // Checks of the data page before the fee page; false after the message.
    virtual bool DataPageDone() { return true; }
    // Prepares the fee frame for the subscriber.
    virtual void InitFee() {}
    virtual void Save() = 0;
    // InitFee, giving the words telling what changed of the money the fee page showed.
    QString ReckonFee();

    // "请选择正确的用户资料！" when no subscriber is given; focus to the number box.
    bool CheckUser(qint64 user);
    // The subscriber picked (or taken by Enter in the number box); 0 when none.
    qint64 PickedUser() const { return m_pickedUser; }
    // The record's key drawn when the dialog opened.
    qint64 RecordKey() const { return m_recordKey; }
    // Shows the refusal of a check of the data page (empty: none) with the focus on `focus`.
    bool Passes(const QString& refusal, QWidget* focus);
    // The save of a paid change: the fee page's input goes to `save`, the change's operation,
    // which writes change and fee in one transaction. A refused save shows `user`, the
    // subscriber the fee page reckons with, as stored now, and reckons the fee page again.
    // True when saved.
    bool SavePaid(const std::function<std::optional<TFeeSaveResult>(const TFeeSaveInput&)>& save,
                  qint64 user);
    // Reads the subscriber into qrUser again; the panel and the fee page follow. Gives the words
    // telling what changed of the money the fee page showed (empty: nothing).
    QString RefreshUser(qint64 user);
    // The picked subscriber's field.
    QString UserText(const QString& field) const;
    TSQLGenerator* Check() const { return m_check; }

private:
    bool m_paid;
    QStackedWidget* m_pages;
    QWidget* m_dataPage;
    QWidget* m_feePage;
    QFormLayout* m_rows;
    QLineEdit* m_number;
    QPushButton* m_find;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next;
    QPushButton* m_exit;
    TFrameSf* m_frame = nullptr;
    DataSet* m_user;
    QStringList m_panelFields;
    QHash<QString, QLabel*> m_panel;
    QFormLayout* m_panelRows = nullptr;
    TSQLGenerator* m_check;
    qint64 m_pickedUser = 0;
    qint64 m_recordKey = 0;
};

// Suspension of an active subscriber, with its fee.
class CABLECORE_EXPORT Tfrm_Btgl : public TfrmBgywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Btgl(QWidget* parent = nullptr);

    TZqDateEdit* BT_DATE;
    QSpinBox* BT_CS;
    TCommonWordMemo* BT_REMARK;
    QLineEdit* BT_JBR;

protected:
    void FormShow() override;
    void Picked() override;
    bool DataPageDone() override;
    void InitFee() override;
    void Save() override;
};

// Reopening of the list row's suspension, with its fee: the subscriber is active again.
class CABLECORE_EXPORT Tfrm_BtKtgl : public TfrmBgywBase
{
    Q_OBJECT
public:
    explicit Tfrm_BtKtgl(QWidget* parent = nullptr);

    TZqDateEdit* KT_DATE;
    QLineEdit* KT_JBR;
    QSpinBox* KT_CS;
    TCommonWordMemo* KT_REMARK;

protected:
    void FormShow() override;
    bool DataPageDone() override;
    void InitFee() override;
    void Save() override;

private:
    QString RowText(const QString& field) const;
};

// More or fewer outlets, with the fee.
class CABLECORE_EXPORT Tfrm_Zjzdgl : public TfrmBgywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Zjzdgl(QWidget* parent = nullptr);

    TZqDateEdit* SQ_DATE;
    QLineEdit* JBR;
    QLineEdit* SQR;
    QSpinBox* CS_NEW;
    TCommonWordMemo* REMARK;

protected:
    void FormShow() override;
    void Picked() override;
    bool DataPageDone() override;
    void InitFee() override;
    void Save() override;
};

// Disconnection and cancellation: one page, no fees; the subscriber's state changes when saved.
class CABLECORE_EXPORT TfrmBgywEnd : public TfrmBgywBase
{
    Q_OBJECT
public:
    TZqDateEdit* DATE;
    QLineEdit* JBR;
    QLineEdit* SQR;
    QComboBox* KIND;
    TCommonWordMemo* REMARK;

protected:
    // Control names: the date and kind columns; `kindLabel` names the option list and the
    // kind in messages.
    TfrmBgywEnd(const QString& date, const QString& kind, const QString& kindLabel, const QString& phrases,
                bool cancellation, QWidget* parent);
    void FormShow() override;
    void Picked() override;
    void Save() override;

private:
    bool m_cancellation;
};

class CABLECORE_EXPORT Tfrm_Dxgl : public TfrmBgywEnd
{
    Q_OBJECT
public:
    explicit Tfrm_Dxgl(QWidget* parent = nullptr);
};

class CABLECORE_EXPORT Tfrm_Xhgl : public TfrmBgywEnd
{
    Q_OBJECT
public:
    explicit Tfrm_Xhgl(QWidget* parent = nullptr);
};

// Move and transfer: a new subscriber record beside the old one, the change record, the old
// subscriber's state, the fees on the new subscriber and the old balance moved to it.
class CABLECORE_EXPORT TfrmYhbgBase : public TfrmBgywBase
{
    Q_OBJECT
public:
    TUserDjFields* Fields() const { return m_fields; }
    QLineEdit* SQR;

protected:
    TfrmYhbgBase(bool transfer, QWidget* parent);
    void FormShow() override;
    void Picked() override;
    bool DataPageDone() override;
    void InitFee() override;
    void Save() override;

private:
    // The change as the page holds it, without its fee.
    TChangeOps::OwnerChange Value() const;
    // Chooses the area node `area` in the area drop-down (a transfer keeps the house's area).
    void ShowArea(qint64 area);

    bool m_transfer;
    TUserDjFields* m_fields;
    TSQLGenerator* m_newCheck;
    qint64 m_changeKey = 0; // the change record's key, drawn when the dialog opened
};

class CABLECORE_EXPORT Tfrm_Qhgl : public TfrmYhbgBase
{
    Q_OBJECT
public:
    explicit Tfrm_Qhgl(QWidget* parent = nullptr);
};

class CABLECORE_EXPORT Tfrm_Ghgl : public TfrmYhbgBase
{
    Q_OBJECT
public:
    explicit Tfrm_Ghgl(QWidget* parent = nullptr);
};
