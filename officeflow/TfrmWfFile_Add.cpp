/*
 * Builds the add and edit dialog for a stored file: a category, a name, a remark and a file path
 * with a browse button. The Kind passed in chooses the blob column, the file-open filter and the
 * message shown when no file is given, and the two subclasses at the end supply these for seals
 * and templates. Save checks the generated columns, reads the chosen file into m_bytes and only
 * then calls Submit. PrepareSave adds those bytes as a column of the saved record, and only Save
 * fills m_bytes.
 */
#include "TfrmWfFile_Add.h"

#include "FormWidgets.h"
#include "MessageSeam.h"
#include "OaFormParts.h"
#include "TBlobField.h"
#include "TDbError.h"
#include "TEntityStore.h"
#include "TSQLGenerator.h"

#include <QFormLayout>

TfrmWfFile_Add::TfrmWfFile_Add(const Kind& kind, QWidget* parent) : TEntityManagerForm(parent), m_kind(kind)
{
    m_file = NamedEdit(this, QStringLiteral("edFile"));
    QPushButton* browse = NamedButton(this, QStringLiteral("btnFile"), QStringLiteral("..."));
    connect(browse, &QPushButton::clicked, this, &TfrmWfFile_Add::ChooseFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("所属分类："), NamedEdit(this, QStringLiteral("sTypeW")));
    fields->addRow(QStringLiteral("名    称："), NamedEdit(this, QStringLiteral("sNameW")));
    fields->addRow(QStringLiteral("附加说明："), NamedEdit(this, QStringLiteral("sRemarkW")));
    fields->addRow(QStringLiteral("文件选择："), fileRow);
    OaDialogButtons(this, fields, [this] { Save(); });
    FinishSetup();
}

TfrmWfFile_Add::~TfrmWfFile_Add() = default;

void TfrmWfFile_Add::FormShow()
{
    OaRequireColumns(this, {{QStringLiteral("sName"), QStringLiteral("名称")}});
}

void TfrmWfFile_Add::ChooseFile()
{
    const QString file = Msg::OpenFileName(windowTitle(), QString(), m_kind.filter, this);
    if (!file.isEmpty())
        m_file->setText(file);
}

void TfrmWfFile_Add::Save()
{
    if (!SQLGenerator()->CheckValue())
        return;
    // The trimmed name is handed to the entity manager before the file checks, so it is set even
    // when the save stops below.
    EntityManager()->SameParamValue = findChild<QLineEdit*>(QStringLiteral("sNameW"))->text().trimmed();
    // Only a new entry must have a file. On an edit an empty path is allowed, and PrepareSave then
    // adds no blob column.
    if (FormAction() == faAdd && m_file->text().trimmed().isEmpty()) {
        Msg::Info(m_kind.missingFile, QStringLiteral("提示"), this);
        return;
    }
    // The file is read before the save begins; one that cannot be read leaves the dialog open.
    const QString name = m_file->text().trimmed();
    // Cleared first so that a skipped or failed read never leaves bytes from an earlier attempt.
    m_bytes.clear();
    if (!name.isEmpty()) {
        try {
            m_bytes = TBlobField::ReadFile(name);
        } catch (const TDbError& e) {
            Msg::Warn(e.ShownText(), QStringLiteral("提示"), this);
            return;
        }
    }
    // accept closes the dialog only when Submit reports success; otherwise the dialog stays open
    // with what was entered.
    if (Submit())
        accept();
}

void TfrmWfFile_Add::PrepareSave(TEntityRecord& record)
{
    // An empty path adds no column, so an edit without a new file leaves the stored file as it is
    // rather than writing empty bytes over it.
    if (!m_file->text().trimmed().isEmpty())
        record.columns << TColumnParam{m_kind.blobField, m_bytes};
}

// Seal files are stored in sSeal and chosen with an *.esp filter; templates below use sFile and
// *.doc.
TfrmWfSeal_Add::TfrmWfSeal_Add(QWidget* parent)
    : TfrmWfFile_Add({QStringLiteral("sSeal"), QStringLiteral("印章文件 (*.esp)"),
                      QStringLiteral("对不起，请选择印章文件！")},
                     parent)
{}

TfrmWfFileModel_Add::TfrmWfFileModel_Add(QWidget* parent)
    : TfrmWfFile_Add({QStringLiteral("sFile"), QStringLiteral("模板文件 (*.doc)"),
                      QStringLiteral("对不起，请选择模板文件！")},
                     parent)
{}
