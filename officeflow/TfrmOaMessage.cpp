/*
 * Builds the entry dialogs that are sent to chosen employees. Each has a recipients row with a
 * choose button, then the subclass's own rows, then the dialog buttons. Choosing asks the send
 * object for tip text and employee ids. The ids are kept in a hidden combo box and the tips are
 * shown in the line edit. On save, the ids are attached to the record as a follow-up, which is
 * called with the entry's key. Each subclass adds its rows to Fields() and calls FinishSetup last.
 */
#include "TfrmOaMessage.h"

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TEntityStore.h"
#include "TOfficeFlowOps.h"
#include "TSQLGenerator.h"
#include "TZqADOConnection.h"
#include "TZqOaSendObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>

// m_sendObj is the same object handed to the base as its app, so the dialog owns it; the
// static_cast holds because it is created as a TZqOaSendObj right here.
TfrmOaMessage::TfrmOaMessage(const QString& objType, QWidget* parent)
    : TfrmOaEntry(new TZqOaSendObj, parent), m_objType(objType), m_sendObj(static_cast<TZqOaSendObj*>(App())),
      m_fields(new QFormLayout)
{
    // A hidden combo box used only as the store of the chosen ids, which PrepareSave reads back.
    m_ids = new QComboBox(this);
    m_ids->setObjectName(QStringLiteral("cbIds"));
    m_ids->hide();
    m_recipients = NamedEdit(this, QStringLiteral("JsrInfoW"), QString(), true);
    QPushButton* choose = NamedButton(this, QStringLiteral("btnChoose"), QStringLiteral("选择"));
    connect(choose, &QPushButton::clicked, this,
            [this] { GuardedSlot([this] { ChooseRecipients(); }, this); });
    auto* recipients = new QHBoxLayout;
    recipients->addWidget(m_recipients, 1);
    recipients->addWidget(choose);
    m_fields->addRow(QStringLiteral("发送对象："), recipients);
    OaDialogButtons(this, m_fields);
    resize(480, 400);
}

TfrmOaMessage::~TfrmOaMessage() = default;

void TfrmOaMessage::EntryShow()
{
    // The send object is pointed at the entity's dataset each time the dialog is shown.
    m_sendObj->SetQuery(EntityManager()->DataSet());
    OaRequireColumns(this, {{QStringLiteral("JsrInfo"), QStringLiteral("接收对象")},
                            {QStringLiteral("sTitle"), QStringLiteral("标题")}});
    // Only a new entry gets State 1, and Send_Time is the moment the dialog was shown, not the
    // moment of saving.
    if (FormAction() == faAdd) {
        TSQLColumns& columns = SQLGenerator()->Columns();
        columns.SetFixedValue(QStringLiteral("State"), 1);
        columns.SetFixedValue(QStringLiteral("Send_Time"), QDateTime::currentDateTime());
    }
}

void TfrmOaMessage::ChooseRecipients()
{
    QString tips;
    QStringList ids;
    // If the chooser returns false, the earlier choice and tip text stay as they were.
    if (!m_sendObj->GetEmployeeIds(m_objType, tips, ids))
        return;
    // The ids are replaced, not appended, so choosing again discards the previous recipients.
    m_ids->clear();
    m_ids->addItems(ids);
    m_recipients->setText(tips);
}

void TfrmOaMessage::PrepareSave(TEntityRecord& record)
{
    QStringList ids;
    for (int i = 0; i < m_ids->count(); ++i)
        ids << m_ids->itemText(i);
    // Only recipients chosen in this dialog are saved; with none chosen, no follow-up is added and
    // the entry is saved alone.
    if (ids.isEmpty())
        return;
    // The recipients chosen go with the entry, or neither does.
    TZqADOConnection* connection = EntityManager()->Connection()->GetConnection();
    // The connection, type and ids are captured by value, so the follow-up does not read the
    // dialog's widgets when it runs.
    record.followUps << [connection, type = m_objType, ids](const QVariant& key) {
        TOfficeFlowOps::SaveRecipients(connection, type, key, ids);
    };
}

// Internal messages use object type NBSMS; the rows are added before FinishSetup so it sees every
// field widget.
TfrmNbSms::TfrmNbSms(QWidget* parent) : TfrmOaMessage(QStringLiteral("NBSMS"), parent)
{
    Fields()->addRow(QStringLiteral("信息标题："),
                     OaListCombo(this, QStringLiteral("sTitleW"), QStringLiteral("信息标题")));
    Fields()->addRow(QStringLiteral("信息内容："),
                     OaPhraseMemo(this, QStringLiteral("sNrW"), QStringLiteral("信息内容")));
    FinishSetup();
}

TfrmNotice::TfrmNotice(QWidget* parent) : TfrmOaMessage(QStringLiteral("NOTICE"), parent)
{
    Fields()->addRow(QStringLiteral("通知标题："),
                     OaListCombo(this, QStringLiteral("sTitleW"), QStringLiteral("通知标题")));
    Fields()->addRow(QStringLiteral("通知类型："),
                     OaListCombo(this, QStringLiteral("nTypeW"), QStringLiteral("通知类型")));
    Fields()->addRow(QStringLiteral("详细内容："),
                     OaPhraseMemo(this, QStringLiteral("sNrW"), QStringLiteral("通知内容")));
    FinishSetup();
}

// News entries also carry the allow-comments checkbox, which is bound to ResultFlagW by its object
// name.
TfrmNews::TfrmNews(QWidget* parent) : TfrmOaMessage(QStringLiteral("NEWS"), parent)
{
    Fields()->addRow(QStringLiteral("新闻标题："),
                     OaListCombo(this, QStringLiteral("sTitleW"), QStringLiteral("新闻标题")));
    Fields()->addRow(QStringLiteral("新闻类别："),
                     OaListCombo(this, QStringLiteral("nTypeW"), QStringLiteral("新闻类别")));
    Fields()->addRow(QStringLiteral("关 键 词："),
                     OaListCombo(this, QStringLiteral("nGjzW"), QStringLiteral("关键词")));
    auto* comments = new QCheckBox(QStringLiteral("允许评论"), this);
    comments->setObjectName(QStringLiteral("ResultFlagW"));
    Fields()->addRow(QString(), comments);
    Fields()->addRow(QStringLiteral("新闻内容："),
                     OaPhraseMemo(this, QStringLiteral("sNrW"), QStringLiteral("新闻内容")));
    FinishSetup();
}
