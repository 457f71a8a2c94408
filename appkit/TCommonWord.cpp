/*
 * Reads a category's phrases through the current database action and lets the operator tick some
 * of them in a modal check list. The picked texts come back in list order, each followed by CRLF.
 * SelectCommonWord builds the picker, whose constructor loads the phrases through Phrases, runs it
 * modally and then reads Result. A database error raised while loading is shown and gives empty
 * text. Cancel sets a flag so that Result is empty even when items were ticked.
 */
#include "TCommonWord.h"

#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCommonWord::TCommonWord(QObject* owner) : QObject(owner) {}

TCommonWord::~TCommonWord() = default;

QStringList TCommonWord::Phrases(const QString& type)
{
    QStringList phrases;
    // Without a current database action there is nothing to query, so the picker shows an empty
    // list and Choose cannot close it.
    if (!CurDBAction)
        return phrases;
    // CommonWord_ID breaks ties between equal orders, so the list order is stable.
    auto query =
        CurDBAction->Query(QStringLiteral("select CommonWord from ZQS_APP_CommonWord where CommonWord_Type=? "
                                          "order by CommonWord_Order, CommonWord_ID"),
                           {type});
    while (query->next())
        phrases << query->value(0).toString();
    return phrases;
}

QString TCommonWord::JoinPicked(const QStringList& phrases)
{
    QString text;
    // For example, {"A","B"} gives "A\r\nB\r\n", and an empty list gives empty text.
    for (const QString& phrase : phrases)
        text += phrase + QStringLiteral("\r\n");
    return text;
}

QString TCommonWord::SelectCommonWord(const QString& type)
{
    // The try covers the picker's constructor, which runs the query; only TDbError is caught here,
    // so any other exception passes to the caller.
    try {
        TfrmCommonWord_Select picker(type);
        Msg::Exec(&picker);
        return picker.Result();
    } catch (const TDbError& e) {
        Msg::Error(e.ShownText());
        return QString();
    }
}

void TCommonWord::ManageTool()
{
    RunManageTool();
}

TfrmCommonWord_Select::TfrmCommonWord_Select(const QString& type, QWidget* parent)
    : TZqForm(parent), m_list(new QListWidget(this))
{
    setWindowTitle(type);
    m_list->setObjectName(QStringLiteral("cbCommonWord"));
    for (const QString& phrase : TCommonWord::Phrases(type)) {
        auto* item = new QListWidgetItem(phrase, m_list);
        // Each item is checkable and starts unticked, so Result holds only what the operator
        // ticks.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* choose = new QPushButton(QStringLiteral("选中(&Y)"), this);
    choose->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &TfrmCommonWord_Select::Choose);
    connect(cancel, &QPushButton::clicked, this, &TfrmCommonWord_Select::Cancel);
    resize(360, 300);
    FinishSetup();
}

TfrmCommonWord_Select::~TfrmCommonWord_Select() = default;

void TfrmCommonWord_Select::Choose()
{
    // With an empty list the button does nothing; accepting with no item ticked gives empty text.
    if (m_list->count() > 0)
        accept();
}

void TfrmCommonWord_Select::Cancel()
{
    // Result checks this flag, not the dialog's result code.
    m_cancelled = true;
    reject();
}

QString TfrmCommonWord_Select::Result() const
{
    if (m_cancelled)
        return QString();
    QStringList picked;
    // Walking the rows in order keeps the picked phrases in list order, not in the order they were
    // ticked.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            picked << m_list->item(row)->text();
    }
    return TCommonWord::JoinPicked(picked);
}
