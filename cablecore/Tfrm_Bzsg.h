#pragma once

#include "TOrderOps.h"
#include "TZqForm_Jb.h"
#include "cablecore_export.h"

#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// Base of the installation construction dialogs: the group showing the list row, and the
// save and exit buttons. The save of each runs its state changes inside the row's
// transaction, after checking again that the step may still be taken.
class CABLECORE_EXPORT TfrmBzsgBase : public TZqForm_Jb
{
    Q_OBJECT
public:
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ExitButton() const { return m_exit; }
    // The list row's field shown in the group, by field name.
    QString Shown(const QString& field) const;
    virtual void Save() = 0;

protected:
    // `fields` are shown from the list row in the group " 用户资料 ".
    TfrmBzsgBase(const QStringList& fields, QWidget* parent);
    // Adds the dialog's own rows below the group, then the buttons.
    void Finish(QLayout* own);
    void FormShow() override;
    QString ListText(const QString& field) const;
    // The group shows `field` from the list's column `listField`.
    void ReadFieldAs(const QString& field, const QString& listField) { m_listNames.insert(field, listField); }

private:
    QHash<QString, QString> m_listNames;
    QStringList m_fields;
    QGroupBox* m_group;
    QList<QLabel*> m_values;
    QPushButton* m_save;
    QPushButton* m_exit;
};

// The application for the installation construction of the list's subscriber.
class CABLECORE_EXPORT Tfrm_BzsgSq : public TfrmBzsgBase
{
    Q_OBJECT
public:
    explicit Tfrm_BzsgSq(QWidget* parent = nullptr);
    void Save() override;

    QLineEdit* SG_NO;
    QLineEdit* SGLX;
    TZqDateEdit* SQ_DATE;
    QLineEdit* SQR;
    TCommonWordMemo* SQ_REMARK;

protected:
    void FormShow() override;

    qint64 m_object = 0; // the list row's subscriber, or the change record of a change's order

private:
    qint64 m_order = 0; // the order's key drawn when the dialog opened
};

// Urging and acceptance: a note row on the list row's construction order.
class CABLECORE_EXPORT TfrmBzsgNote : public TfrmBzsgBase
{
    Q_OBJECT
public:
    void Save() override;
    TZqDateEdit* JB_DATE;
    QWidget* YWJBR; // an edit when urging, a combo of the option list "验收人" when accepting
    QLineEdit* YWLX;
    TCommonWordMemo* YW_REMARK;

protected:
    TfrmBzsgNote(bool acceptance, QWidget* parent);
    void FormShow() override;
    // What was typed, for the urging or acceptance.
    TOrderOps::Note Value() const;

    TSQLGenerator* m_check;

private:
    bool m_acceptance;
    qint64 m_note = 0;  // the note's key drawn when the dialog opened
    qint64 m_order = 0; // the list row's order
};

class CABLECORE_EXPORT Tfrm_BzsgCb : public TfrmBzsgNote
{
    Q_OBJECT
public:
    explicit Tfrm_BzsgCb(QWidget* parent = nullptr);
};

class CABLECORE_EXPORT Tfrm_BzsgYs : public TfrmBzsgNote
{
    Q_OBJECT
public:
    explicit Tfrm_BzsgYs(QWidget* parent = nullptr);
};
