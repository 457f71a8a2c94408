#pragma once

#include "TQtywRecords.h"
#include "TZqForm_Jb.h"
#include "cablecore_export.h"

#include <QHash>
#include <QStringList>

#include <functional>

class DataSet;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// Base of the other-business record dialogs: the record's fields, for the records of a
// subscriber the subscriber box (" 用户资料 ": number, "查询[&F]" over the active subscribers,
// the chosen subscriber's name, address, category and outlets), "保存[&S]" and "退出[&C]".
// The save checks the fields, the subscriber and the amount before the framework writes it.
class CABLECORE_EXPORT TfrmQtywBase : public TZqForm_Jb
{
    Q_OBJECT
public:
    ~TfrmQtywBase() override;

    QLineEdit* NumberBox() const { return m_number; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ExitButton() const { return m_exit; }
    // The subscriber box's value of a field as shown ("YH_NAME", "BZDZ", "YHLB", "YXCS").
    QString Shown(const QString& field) const;

    // "查询[&F]": the lookup of the active subscribers; a pick sets the record's subscriber.
    void PickUser();
    // Enter in the number box: shows the subscriber of that number (any state); one the lookup
    // would offer is taken as the lookup takes him.
    void FindByNumber();
    void Save();

protected:
    TfrmQtywBase(TQtywRecords::Kind kind, QWidget* parent);

    // The record's number edit (read-only, numbered on save).
    QLineEdit* AddNumber(const QString& label, const QString& column);
    // A drop-down with the option list `list` that may also be typed into.
    QComboBox* AddList(const QString& label, const QString& column, const QString& list);
    QLineEdit* AddEdit(const QString& label, const QString& column, bool readOnly = false);
    TZqDateEdit* AddDate(const QString& label, const QString& column, bool editable);
    TCommonWordMemo* AddMemo(const QString& label, const QString& column, const QString& phrases);
    QCheckBox* AddCheck(const QString& text, const QString& column);
    // A field the save requires (`type` dtString or dtNumber), named `label` in the message.
    void Require(const QString& column, const QString& label, bool number = false);
    // A money field: a number greater than 0.
    void Amount(const QString& column, const QString& label);
    // A count field: a whole number, 0 or more, when filled.
    void Count(const QString& column, const QString& label);
    void Finish();
    void FormShow() override;
    // Who applies: the picked subscriber's name goes there.
    void SetApplicant(QLineEdit* applicant) { m_applicant = applicant; }

private:
    void ShowUser();
    // The subscriber taken is the applicant; the applicant field gets the focus.
    void TakeApplicant();
    QString UserText(const QString& field) const;

    TQtywRecords::Kind m_kind;
    QFormLayout* m_rows;
    bool HasUser() const;

    qint64 m_userId = 0; // the record's subscriber: the one picked, or the stored one when editing
    QLineEdit* m_number = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_save;
    QPushButton* m_exit;
    QLineEdit* m_applicant = nullptr;
    QLineEdit* m_jbr = nullptr;
    QLineEdit* m_bh = nullptr;
    QHash<QString, TZqDateEdit*> m_dates;
    // What the save takes from each text field, by column.
    QHash<QString, std::function<QString()>> m_texts;
    QCheckBox* m_whf = nullptr;
    QHash<QString, QLabel*> m_panel;
    DataSet* m_user;
    TSQLGenerator* m_check;
    QPair<QString, QString> m_amount;
};

// Discount application (优惠申请): no subscriber until a registration uses it.
class CABLECORE_EXPORT Tfrm_Yhuigl : public TfrmQtywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Yhuigl(QWidget* parent = nullptr);
};

// Prepayment (预收款) of a subscriber.
class CABLECORE_EXPORT Tfrm_Yskgl : public TfrmQtywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Yskgl(QWidget* parent = nullptr);
};

// Special fee (特种费) of a subscriber.
class CABLECORE_EXPORT Tfrm_Tzfgl : public TfrmQtywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Tzfgl(QWidget* parent = nullptr);
};

// Network inspection (网络巡检) at a subscriber.
class CABLECORE_EXPORT Tfrm_Wlxcfgl : public TfrmQtywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Wlxcfgl(QWidget* parent = nullptr);
};

// Refund (退款) to a subscriber.
class CABLECORE_EXPORT Tfrm_Tkgl : public TfrmQtywBase
{
    Q_OBJECT
public:
    explicit Tfrm_Tkgl(QWidget* parent = nullptr);
};
