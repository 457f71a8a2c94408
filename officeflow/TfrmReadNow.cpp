/*
 * Displays one received entry's sender, title and content in read-only fields. The caller fills
 * them with ShowRow. It then tells from the dialog result whether the user pressed 我知道了, which
 * accepts, or 退出, which rejects. The dialog itself writes nothing back.
 */
#include "TfrmReadNow.h"

#include "DataSet.h"
#include "FormWidgets.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmReadNow::TfrmReadNow(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("查看管理"));
    m_sender = NamedEdit(this, QStringLiteral("eNAMEW"), QString(), true);
    m_title = NamedEdit(this, QStringLiteral("sTitleW"), QString(), true);
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("sNrW"));
    m_content->setReadOnly(true);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("发 送 人："), m_sender);
    fields->addRow(QStringLiteral("主    题："), m_title);
    fields->addRow(QStringLiteral("详细内容："), m_content);
    QPushButton* read = NamedButton(this, QStringLiteral("btnRead"), QStringLiteral("我知道了[&S]"));
    QPushButton* quit = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出[&C]"));
    connect(read, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({read, quit}));
    resize(460, 340);
    FinishSetup();
}

TfrmReadNow::~TfrmReadNow() = default;

// A field missing from the row shows as empty text instead of failing, so a row without eNAME
// still shows its title and content.
void TfrmReadNow::ShowRow(const DataSet& row)
{
    const auto text = [&row](const QString& field) {
        return row.HasField(field) ? row.Value(field).toString() : QString();
    };
    m_sender->setText(text(QStringLiteral("eNAME")));
    m_title->setText(text(QStringLiteral("sTitle")));
    m_content->setPlainText(text(QStringLiteral("sNr")));
}
