#pragma once

#include "docbench_export.h"

#include <QDialog>
#include <QString>

class QAction;
class QVBoxLayout;
class TZqOfficeControl;
class TZqOfficeEditor;

// The editor window of one document: opens the working file "ntko/temp.doc", offers the header,
// revision marks, signature, seals and their verification, and saves the document back into
// its row. The working files are removed when the window closes.
class DOCBENCH_EXPORT TfrmZqOffictTool : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmZqOffictTool(const QString& officeFileId, QWidget* parent = nullptr);
    ~TfrmZqOffictTool() override;

    TZqOfficeEditor* OfficeControl1;
    TZqOfficeControl* ZqOfficeControl() const { return m_office; }
    QString CzyName() const { return m_czyName; }
    QString OfficeFileId() const { return m_officeFileId; }
    // False when the working file was refused (already reported).
    bool Opened() const;

    // "保存到数据库": the document into its row, marked as edited, in one transaction.
    bool SaveToDatabase();

    // Esc and the close button: asks as "退出" does while there are unsaved edits.
    void reject() override;

protected:
    void done(int result) override;

private:
    void AddActions(QVBoxLayout* layout);
    bool ConfirmExit();
    void AskExit();

    TZqOfficeControl* m_office;
    QString m_czyName;
    QString m_officeFileId;
    QList<QAction*> m_actions;
};

// Shows the editor window for the document with this OfficeFileId modally and frees it; a
// document that cannot be opened is reported and no window is shown.
DOCBENCH_EXPORT void RunOfficeTool(const QString& id);
