#pragma once

#include "docbench_export.h"

#include "TZqForm.h"

#include <QDialog>

#include <functional>

class DataSet;
class QHBoxLayout;
class QTableView;
class TZqNtko;

// The office-document tool: the list of documents (add, edit, delete, open in the editor) and the
// list of templates (add, edit, delete).
class DOCBENCH_EXPORT TfrmOfficeDesk : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOfficeDesk(QWidget* parent = nullptr);
    ~TfrmOfficeDesk() override;

    // Shows the window modally.
    static void ShowTool(QWidget* parent = nullptr);

private:
    QWidget* FilePage();
    QWidget* StencilPage();
    QTableView* ListGridOf(QWidget* page, const QString& name, DataSet* list,
                           const QList<std::pair<QString, QString>>& captions);
    // "新增", "修改" and "删除" (named prefix + Add/Edit/Delete) running `run` with their action;
    // the last two on the grid's current row, and only when the list has one.
    QHBoxLayout* EntityButtons(QWidget* page, const QString& prefix, QTableView* grid, DataSet* list,
                               const std::function<void(TFormEntityAction)>& run);
    // Makes the grid's current row the list's, so the action works on what the operator sees.
    bool TakeRow(QTableView* grid, DataSet* list);
    void EditDocument();

    DataSet* m_files;
    DataSet* m_stencils;
    TZqNtko* m_fileTool;
    TZqNtko* m_stencilTool;
    QTableView* m_fileGrid = nullptr;
    QTableView* m_stencilGrid = nullptr;
};
