#pragma once

#include "TfrmOaEntry.h"
#include "officeflow_export.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class TZqOaSendObj;

// An entry sent to chosen employees (internal message, notice, news): its recipients are
// chosen with the recipient dialog and saved with the entry in one transaction.
class OFFICEFLOW_EXPORT TfrmOaMessage : public TfrmOaEntry
{
    Q_OBJECT
public:
    explicit TfrmOaMessage(const QString& objType, QWidget* parent = nullptr);
    ~TfrmOaMessage() override;

    QString ObjType() const { return m_objType; }
    TZqOaSendObj* SendObj() const { return m_sendObj; }

protected:
    // The entry's own fields go between the recipients and the buttons.
    QFormLayout* Fields() const { return m_fields; }
    void EntryShow() override;
    void PrepareSave(TEntityRecord& record) override;

private:
    void ChooseRecipients();

    QString m_objType;
    TZqOaSendObj* m_sendObj;
    QFormLayout* m_fields;
    QLineEdit* m_recipients;
    QComboBox* m_ids;
};

// "内部信息管理"
class OFFICEFLOW_EXPORT TfrmNbSms : public TfrmOaMessage
{
    Q_OBJECT
public:
    explicit TfrmNbSms(QWidget* parent = nullptr);
};

// "通知管理"
class OFFICEFLOW_EXPORT TfrmNotice : public TfrmOaMessage
{
    Q_OBJECT
public:
    explicit TfrmNotice(QWidget* parent = nullptr);
};

// "新闻管理"
class OFFICEFLOW_EXPORT TfrmNews : public TfrmOaMessage
{
    Q_OBJECT
public:
    explicit TfrmNews(QWidget* parent = nullptr);
};
