#include "TfrmZqOle.h"

#include "ControlHelpers.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TEntityStore.h"
#include "TOleView.h"
#include "TRefusal.h"
#include "TSQLControl.h"
#include "TZqDateEdit.h"
#include "TZqOle.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("Jb_OleData");

QComboBox* OptionCombo(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    ControlProps::SetHint(box, QStringLiteral("客户名称"));
    return box;
}

} // namespace

TfrmZqOle::TfrmZqOle(TZqOle* ole, QWidget* parent)
    : TZqForm(parent), m_ole(ole), m_sqlOle(new TSQLControl(this)), m_adoOle(new DataSet(this))
{
    m_pages = new QTabWidget(this);
    auto* brief = new QWidget;
    m_jbr = OptionCombo(brief, QStringLiteral("JbrW"));
    m_type = OptionCombo(brief, QStringLiteral("Ole_TypeW"));
    m_name = NamedEdit(brief, QStringLiteral("OleNameW"));
    m_date = new TZqDateEdit(brief);
    m_date->setObjectName(QStringLiteral("Jb_dateW"));
    m_date->SetShowCheckBox(false);
    m_date->SetDate(QDate::currentDate());
    m_remark = new QPlainTextEdit(brief);
    m_remark->setObjectName(QStringLiteral("OleSmW"));
    auto* form = new QFormLayout(brief);
    form->addRow(QStringLiteral("编 制 人："), m_jbr);
    form->addRow(QStringLiteral("合同类型："), m_type);
    form->addRow(QStringLiteral("合同名称："), m_name);
    form->addRow(QStringLiteral("编制日期："), m_date);
    form->addRow(QStringLiteral("说    明："), m_remark);
    m_pages->addTab(brief, QStringLiteral("合同简要"));

    m_attachPage = new QWidget;
    auto* import = NamedButton(m_attachPage, QStringLiteral("btnImport"), QStringLiteral("导入[&D]"));
    m_path = new QLabel(m_attachPage);
    m_path->setObjectName(QStringLiteral("lbPath"));
    m_oleMain = new TOleView(m_attachPage);
    m_oleMain->setObjectName(QStringLiteral("OleMain"));
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(import);
    importRow->addWidget(m_path, 1);
    auto* attach = new QVBoxLayout(m_attachPage);
    attach->addLayout(importRow);
    attach->addWidget(m_oleMain, 1);
    m_pages->addTab(m_attachPage, QStringLiteral("合同附件"));
    connect(import, &QPushButton::clicked, this, [this] { GuardedSlot([this] { ImportFile(); }, this); });

    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Save(); }, this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(ButtonRow({save, cancel}));
    resize(520, 420);

    m_sqlOle->SetTableName(kTable);
    TColnFields& columns = m_sqlOle->ColnFields();
    columns.Add(QStringLiteral("Ole_Id"), dtNumber);
    columns.Add(QStringLiteral("OleName"), dtString);
    columns.Add(QStringLiteral("Ole_Type"), dtString);
    columns.Add(QStringLiteral("Jbr"), dtString);
    columns.Add(QStringLiteral("Jb_date"), dtDate);
    columns.Add(QStringLiteral("OleSm"), dtString);
    columns.Add(QStringLiteral("Zx_Flag"), dtNumber);
    columns.Add(QStringLiteral("Extension"), dtString);
    columns.SetFixedValue(QStringLiteral("Zx_Flag"), 1);
    m_sqlOle->SetActionType(AtInsert);
    m_sqlOle->SetCondition(true);
    m_sqlOle->SetAllWinControl();
    FinishSetup();
}

TfrmZqOle::~TfrmZqOle() = default;

bool TfrmZqOle::Editing() const
{
    return windowTitle() == QStringLiteral("编辑");
}

bool TfrmZqOle::Prepare()
{
    try {
        SetComboboxItems(this);
        m_adoOle->SetConnection(CurDBAction);
        m_adoOle->SetTableName(kTable);
        m_adoOle->SetKeyField(QStringLiteral("Ole_Id"));
        m_pages->setTabVisible(1, Editing());
        if (!Editing())
            return true;
        DataSet* row = m_ole ? m_ole->ZqQuery() : nullptr;
        if (!row || !row->Active() || row->RecNo() < 0)
            return false;
        m_sqlOle->SetActionType(AtUpdate);
        m_sqlOle->SetTgDataSet(row);
        m_sqlOle->InitUpdateData();
        m_adoOle->SetSQL(QStringLiteral("select * from Jb_OleData where Ole_Id=?"),
                         {row->Value(QStringLiteral("Ole_Id"))});
        m_adoOle->Open();
        TZqOle::DownLoadOleFile(m_adoOle, QStringLiteral("OleBlob"), m_oleMain);
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    return true;
}

void TfrmZqOle::ImportFile()
{
    const QString file = Msg::OpenFileName(QStringLiteral("导入合同附件"), QString(), QString(), this);
    if (file.isEmpty())
        return;
    // Refused at once rather than at the save.
    const QFileInfo info(file);
    if (info.size() > TBlobField::kMaxBytes) {
        Msg::Warn(QStringLiteral("文件太大，数据库最多保存 %1 MB 的文件：")
                          .arg(TBlobField::kMaxBytes / (1024 * 1024)) +
                      info.fileName(),
                  QStringLiteral("提示"), this);
        return;
    }
    m_fileName = file;
    m_path->setText(file);
    m_sqlOle->ColnFields().SetFixedValue(QStringLiteral("Extension"),
                                         info.suffix().isEmpty() ? QString()
                                                                 : QStringLiteral(".") + info.suffix());
    m_oleMain->LoadFile(file);
}

void TfrmZqOle::Save()
{
    if (!m_sqlOle->CheckValue())
        return;
    if (!WriteRecord())
        return;
    m_fileName.clear();
    accept();
}

bool TfrmZqOle::WriteRecord()
{
    // Every message after the save is gone.
    try {
        TEntityRecord record;
        record.kind = TEntityKind::OleDocument;
        record.adding = !Editing();
        if (Editing())
            record.key = m_ole->ZqQuery()->Value(QStringLiteral("Ole_Id"));
        const TRecordValues values = m_sqlOle->RecordValues();
        record.table = values.table;
        record.columns = values.columns;
        if (Editing() && !m_fileName.isEmpty()) {
            // Read before the save begins; a file that cannot be read or is too large leaves
            // everything as it was and the dialog open.
            try {
                record.columns << TColumnParam{QStringLiteral("OleBlob"), TBlobField::ReadFile(m_fileName)};
            } catch (const TDbError& e) {
                throw TRefusal(e.ShownText());
            }
        }
        TEntityStore::Save(record);
    } catch (const TRefusal& refusal) {
        Msg::Warn(refusal.Message(), QStringLiteral("提示"), this);
        return false;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.ShownText(), QStringLiteral("提示"), this);
        return false;
    }
    return true;
}

void TZqOle::RunActOle(const QString& caption)
{
    TfrmZqOle form(this);
    form.setWindowTitle(caption);
    if (!form.Prepare() || Msg::Exec(&form) != QDialog::Accepted)
        return;
    // The next edit copies its row from the query, so it must not show what was there before.
    if (m_query && m_query->Active())
        m_query->Reopen();
}
