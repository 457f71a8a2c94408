/*
 * Dialog for adding or editing a template record: its type, name and remarks, seven setting check
 * boxes, and an optional document file. ChooseFile takes a picked file only when readTemplate can
 * read and parse it. Save checks the required fields, reads that file again into m_bytes, and then
 * calls Submit. PrepareSave adds m_bytes to the record as the opData column, so m_bytes must be
 * filled before Submit runs. With no file named, no opData column is sent at all. FormShow fixes
 * op_Jbr to the current operator only when a record is added.
 */
#include "TfrmStencil.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "OfficeFormParts.h"
#include "TDBAction.h"
#include "TEntityStore.h"
#include "TOfficeBounds.h"
#include "TSQLGenerator.h"
#include "TZqCzy.h"
#include "TZqOfficeDocument.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfrmStencil::TfrmStencil(QWidget* parent) : TEntityManagerForm(parent)
{
    // The window title, captions and button texts are the texts the tests look for; "选择", "保存[&S]"
    // and "取消[&E]" are clicked by their text.
    setWindowTitle(QStringLiteral("模版管理"));
    m_file = NamedEdit(this, QStringLiteral("edFile"), QString(), true);
    auto* choose = NamedButton(this, QStringLiteral("btnChoose"), QStringLiteral("选择"));
    connect(choose, &QPushButton::clicked, this, &TfrmStencil::ChooseFile);

    auto* settings = new QGroupBox(QStringLiteral(" 相关设置 "), this);
    auto* grid = new QGridLayout(settings);
    const QString captions[] = {QStringLiteral("保留痕迹"), QStringLiteral("禁止拷贝"),
                                QStringLiteral("禁止新建"), QStringLiteral("禁止保存"),
                                QStringLiteral("禁止另存"), QStringLiteral("禁止打印"),
                                QStringLiteral("页面布局")};
    // The count 7 must match the number of captions; each box is named ParaI1W to ParaI7W, the
    // index plus one.
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(captions[i], settings);
        box->setObjectName(QStringLiteral("ParaI%1W").arg(i + 1));
        // Four boxes to a row: for example, i = 5 goes to row 5 / 4 = 1, column 5 % 4 = 1, so the
        // last three boxes fill the second row.
        grid->addWidget(box, i / 4, i % 4);
    }
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(choose);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类    型："), NamedEdit(this, QStringLiteral("opTypeW")));
    form->addRow(QStringLiteral("名    称："), NamedEdit(this, QStringLiteral("opNameW")));
    form->addRow(QStringLiteral("附加说明："), RemarkMemo(this, QStringLiteral("opRemarkW")));
    form->addRow(settings);
    form->addRow(QStringLiteral("附    件："), fileRow);
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(save, &QPushButton::clicked, this, &TfrmStencil::Save);
    connect(cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, cancel}));
    // The name and the type must be filled before Save goes on; OfficeParaId is the record's key
    // column.
    m_check = RequiredFields(this, QStringLiteral("OfficeParaId"),
                             {{QStringLiteral("opName"), QStringLiteral("名称")},
                              {QStringLiteral("opType"), QStringLiteral("类型")}});
    // FinishSetup runs last, after every named widget and button exists.
    FinishSetup();
}

TfrmStencil::~TfrmStencil() = default;

void TfrmStencil::FormShow()
{
    // Only a new record gets op_Jbr fixed to the operator; an edit leaves that column alone here.
    if (FormAction() == faAdd)
        SQLGenerator()->Columns().SetFixedValue(QStringLiteral("op_Jbr"), CurrentOperatorName());
}

namespace {

// The bytes of a template file: a whole document of ours inside the bounds, read by its size
// first; empty with `error` otherwise.
QByteArray readTemplate(const QString& file, QString* error)
{
    QByteArray bytes;
    // The size is checked before anything is read, against kMaxFileBytes. The label "文档文件" becomes
    // the start of the error text, for example "文档文件过大".
    if (!TOfficeBounds::ReadFile(file, TOfficeBounds::kMaxFileBytes, QStringLiteral("文档文件"), &bytes,
                                 error))
        return {};
    // The parsed document is only a check and is dropped; the caller keeps the raw bytes, which
    // are what gets stored.
    if (!TZqOfficeDocument::FromBytes(bytes, error))
        return {};
    return bytes;
}

} // namespace

void TfrmStencil::ChooseFile()
{
    const QString file = Msg::OpenFileName(QStringLiteral("选择模版文件"), QString(),
                                           QStringLiteral("文档 (*.zqd *.doc)"), this);
    if (file.isEmpty())
        return;
    // Only a whole document of ours can serve as a template.
    QString error;
    // An empty result is the refusal. When the reader gives no reason, the file name is shown in
    // its place.
    if (readTemplate(file, &error).isEmpty()) {
        Msg::Error(QStringLiteral("所选文件不能作为模版：") + (error.isEmpty() ? file : error));
        return;
    }
    // The edit field gets the path only after the file passes, so a refused file leaves the field
    // as it was.
    m_file->setText(file);
}

void TfrmStencil::PrepareSave(TEntityRecord& record)
{
    // The file goes in with the record, or neither does.
    if (!m_file->text().isEmpty())
        record.columns << TColumnParam{QStringLiteral("opData"), m_bytes};
}

void TfrmStencil::Save()
{
    if (!m_check->CheckValue())
        return;
    // The file is read before the save begins; one that cannot be read leaves the dialog open.
    m_bytes.clear();
    if (!m_file->text().isEmpty()) {
        // Checked again as it is read: the file may have changed since it was chosen.
        QString error;
        m_bytes = readTemplate(m_file->text(), &error);
        // A refusal returns before Submit, so nothing is written and the dialog stays open with
        // the name still filled in.
        if (m_bytes.isEmpty()) {
            Msg::Warn(QStringLiteral("所选文件不能作为模版：") + (error.isEmpty() ? m_file->text() : error),
                      QStringLiteral("提示"), this);
            return;
        }
    }
    // The dialog closes only when Submit reports success; otherwise it stays open for another try.
    if (Submit())
        accept();
}
