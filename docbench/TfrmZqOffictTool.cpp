/*
 * Editor window for one stored document. It opens the TNtkoFolder working file into a
 * TZqOfficeEditor driven through a TZqOfficeControl, titles itself with the record's oFName, and
 * offers a two-row toolbar whose actions each run inside GuardedSlot. SaveToDatabase writes the
 * editor's content to the edited file, then stores those bytes through
 * TOfficeDocStore::SaveEdited. Every close through accept or reject passes done, which removes the
 * working files; the destructor removes them too. reject asks before closing only while the
 * document has unsaved changes.
 */
#include "TfrmZqOffictTool.h"

#include "DataSet.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TNtkoFolder.h"
#include "TOfficeDocStore.h"
#include "TZqCzy.h"
#include "TZqOfficeControl.h"
#include "TZqOfficeDocument.h"
#include "TZqOfficeEditor.h"

#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

TfrmZqOffictTool::TfrmZqOffictTool(const QString& officeFileId, QWidget* parent)
    : QDialog(parent), OfficeControl1(new TZqOfficeEditor(this)), m_officeFileId(officeFileId)
{
    OfficeControl1->setObjectName(QStringLiteral("OfficeControl1"));
    m_office = new TZqOfficeControl(OfficeControl1, this);
    // Read once here; the same name is given to the editor and to every signature and seal action.
    m_czyName = CurrentOperatorName();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AddActions(layout);
    layout->addWidget(OfficeControl1, 1);

    QString name;
    // name starts empty and is set only if the query inside GuardedSlot completes, so the title
    // can show empty brackets.
    GuardedSlot([&] {
        name = CurDBAction->ExecuteString(
            QStringLiteral("select oFName from Zq_Jb_OfficeFile where OfficeFileId=?"), {officeFileId});
    });
    setWindowTitle(QStringLiteral("文档编辑【") + name + QStringLiteral("】"));
    // The window opens maximized; the resize gives the size it takes when it is restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1000, 700);

    // The user name is set before the file opens, so the opened document already has its operator.
    m_office->SetUserName(m_czyName);
    const bool opened = m_office->OpenLocalFile(TNtkoFolder::WorkFile());
    // The flag is cleared after opening, so an untouched document closes on Esc without the
    // question.
    if (m_office->GetActiveDocument())
        m_office->GetActiveDocument()->setModified(false);
    // When the file is refused, every action is disabled except "退出" and "印章验证". The match is by
    // caption, so a renamed caption in AddActions must be renamed here too.
    if (!opened) {
        // A damaged document is not edited, and nothing is written over it.
        for (QAction* action : m_actions) {
            if (action->text() != QStringLiteral("退出") && action->text() != QStringLiteral("印章验证"))
                action->setEnabled(false);
        }
    }
}

TfrmZqOffictTool::~TfrmZqOffictTool()
{
    // This also cleans up when done never ran, as in RunOfficeTool when Opened is false and the
    // window is never shown.
    TNtkoFolder::RemoveWorkFiles();
}

bool TfrmZqOffictTool::Opened() const
{
    return m_office->Opened();
}

void TfrmZqOffictTool::AddActions(QVBoxLayout* layout)
{
    // One toolbar entry: its caption, and the work its action runs.
    struct Tool
    {
        QString caption;
        std::function<void()> work;
    };
    const QString sealCaiwu = QStringLiteral("zhang_caiwu.gif.esp");
    const QString sealHetong = QStringLiteral("zhang_hetong.gif.esp");
    // The order of this list is the order of the buttons. There are 16 entries, which fill exactly
    // two bars of 8.
    const Tool tools[] = {
        {QStringLiteral("手写签名"), [this] { m_office->DoHandDraw2(m_czyName); }},
        {QStringLiteral("模板套红"), [this] { m_office->AddDocHeader(QStringLiteral("某某单位红头标题")); }},
        {QStringLiteral("保留痕迹"), [this] { m_office->TrackRevisions(true); }},
        {QStringLiteral("不留痕"), [this] { m_office->TrackRevisions(false); }},
        {QStringLiteral("显示痕迹"), [this] { m_office->ShowRevisions(true); }},
        {QStringLiteral("隐藏痕迹"), [this] { m_office->ShowRevisions(false); }},
        {QStringLiteral("添加本地印章"), [this] { m_office->AddSignFromLocal(m_czyName, QString()); }},
        {QStringLiteral("添加财务章"),
         [this, sealCaiwu] { m_office->AddSignFromLocal(m_czyName, TNtkoFolder::SealFile(sealCaiwu)); }},
        {QStringLiteral("添加合同章"),
         [this, sealHetong] { m_office->AddSignFromLocal(m_czyName, TNtkoFolder::SealFile(sealHetong)); }},
        {QStringLiteral("印章验证"), [this] { m_office->DoCheckSign(m_czyName); }},
        {QStringLiteral("保存到数据库"), [this] { SaveToDatabase(); }},
        {QStringLiteral("另存为"),
         [this] {
             // SaveAs gets the chosen name as returned, including an empty one when the dialog is
             // cancelled.
             m_office->SaveAs(Msg::SaveFileName(QStringLiteral("另存为"), QString(),
                                                QStringLiteral("文档 (*.zqd)"), this));
         }},
        {QStringLiteral("打印"), [this] { m_office->PrintOut(); }},
        {QStringLiteral("导出PDF"),
         [this] {
             const QString file =
                 Msg::SaveFileName(QStringLiteral("导出PDF"), QString(), QStringLiteral("PDF (*.pdf)"), this);
             // An empty name means the dialog was cancelled. The success message is shown only
             // when the export returns true.
             if (!file.isEmpty() && m_office->SaveAsPdf(file))
                 Msg::Info(QStringLiteral("文档已导出到：") + file, QStringLiteral("提示"), this);
         }},
        {QStringLiteral("导出ODF"),
         [this] {
             const QString file = Msg::SaveFileName(QStringLiteral("导出ODF"), QString(),
                                                    QStringLiteral("ODF 文本 (*.odt)"), this);
             if (!file.isEmpty() && m_office->ExportOdf(file))
                 Msg::Info(QStringLiteral("文档已导出到：") + file, QStringLiteral("提示"), this);
         }},
        {QStringLiteral("退出"), [this] { AskExit(); }},
    };
    // Two rows, so that every action shows on a small screen too.
    QToolBar* bar = nullptr;
    for (const Tool& tool : tools) {
        // A new bar starts when there is none yet or the current one holds 8 actions; a 17th entry
        // would start a third row.
        if (!bar || bar->actions().size() == 8) {
            bar = new QToolBar(this);
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            layout->addWidget(bar);
        }
        // The work is copied into the slot's lambda, because the tools array goes away when this
        // function returns.
        const auto work = tool.work;
        // Every action is kept in m_actions, so the constructor can disable them after a failed
        // open.
        m_actions << bar->addAction(tool.caption, this, [this, work] { GuardedSlot(work, this); });
    }
}

bool TfrmZqOffictTool::SaveToDatabase()
{
    const QString edited = TNtkoFolder::EditedFile();
    // The content is written to the edited file first. A refusal there returns false before the
    // database is touched.
    if (!m_office->SaveAs(edited))
        return false;
    try {
        // The stored bytes are those read back from the file just written, not taken from the
        // editor.
        TOfficeDocStore::SaveEdited(m_officeFileId, TBlobField::ReadFile(edited));
    } catch (const std::exception& e) {
        // Any std::exception from reading or storing is shown, and the modified flag stays set, so
        // closing still asks.
        Msg::Error(ErrorText(e));
        return false;
    }
    // Cleared only after a successful store, so a later Esc closes without asking.
    if (m_office->GetActiveDocument())
        m_office->GetActiveDocument()->setModified(false);
    Msg::Warn(QStringLiteral("保存成功！"), QStringLiteral("提示"), this);
    return true;
}

bool TfrmZqOffictTool::ConfirmExit()
{
    // Anything but No counts as yes, including Yes, the default button.
    return Msg::Ask(QStringLiteral("您是否确定退出该文档编辑？"), QStringLiteral("提示"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this) != QMessageBox::No;
}

void TfrmZqOffictTool::AskExit()
{
    if (ConfirmExit())
        accept();
}

void TfrmZqOffictTool::reject()
{
    // Esc and the window's close button ask as "退出" does while there are unsaved edits.
    const TZqOfficeDocument* document = m_office->GetActiveDocument();
    // With no document, or an unmodified one, the window closes without asking.
    if (document && document->isModified() && !ConfirmExit())
        return;
    QDialog::reject();
}

void TfrmZqOffictTool::done(int result)
{
    // Both accept and reject end here, so each close through them removes the working files before
    // the dialog finishes.
    TNtkoFolder::RemoveWorkFiles();
    QDialog::done(result);
}

void RunOfficeTool(const QString& id)
{
    // The form lives on the stack and is destroyed when this returns, and its destructor removes
    // the working files.
    TfrmZqOffictTool form(id);
    // A refused document was reported as it was read; no empty editor stays behind.
    if (form.Opened())
        Msg::Exec(&form);
}
