#pragma once

#include "TZqDsImport.h"
#include "TZqForm.h"
#include "cablecore_export.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// The import of agency-collected maintenance fees: "打开..." reads the file and shows its rows
// with what is wrong with each; "保存[&S]" saves the good rows in one transaction and says how
// many were imported and why the others were not. Reading and saving run beside the window
// (TZqDsImportJob): the window paints and shows the progress, and "取消[&C]" stops the work
// under way (a save stopped writes nothing).
class CABLECORE_EXPORT TfrmDsgl : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmDsgl(QWidget* parent = nullptr);
    ~TfrmDsgl() override;

    QTableView* Grid() const { return m_grid; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }
    const QList<TZqDsImport::Row>& Rows() const { return m_rows; }

    void Open();
    void Save();
    void reject() override;

private:
    void ShowRows();
    // Waits for the work with the window answering: the progress bar follows it and 取消
    // cancels it.
    void Follow(const std::shared_ptr<TZqDsImportJob>& job);

    QLineEdit* m_file;
    QPushButton* m_open;
    QTableView* m_grid;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QList<TZqDsImport::Row> m_rows;
    std::shared_ptr<TZqDsImportJob> m_job; // the work under way
};

// Runs the import dialog modally.
CABLECORE_EXPORT void RunWhfDsManager();
