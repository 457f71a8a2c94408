#pragma once

#include "officeflow_export.h"

#include <QDialog>

class DataSet;
class DataSetModel;
class QAction;
class QTableView;
class TZqOaWrokFlow;

// "流程管理": processes, the steps of the selected process in their order, and the handlers of
// the selected step; processes and steps are added and changed here, steps deleted and moved.
class OFFICEFLOW_EXPORT TfrmWfProcess : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWfProcess(TZqOaWrokFlow* workflow, QWidget* parent = nullptr);
    ~TfrmWfProcess() override;

    DataSet* Processes() const { return m_processes; }
    DataSet* Steps() const { return m_steps; }

    void AddProcess();
    void EditProcess();
    void AddStep();
    void EditStep();
    void DeleteStep();
    // Moves the selected step before the one above it (-1) or after the one below it (+1).
    void MoveStep(int direction);
    // The steps of the process in their order get 1, 2, 3 ...
    void Renumber(const QVariant& processId);

private:
    QWidget* StepTools();
    void LoadSteps();
    void LoadHandlers();
    QVariant CurrentProcess() const;
    void SelectStep(const QVariant& stepId);

    TZqOaWrokFlow* m_workflow;
    DataSet* m_processes;
    DataSet* m_steps;
    DataSet* m_handlers;
    QTableView* m_processGrid;
    QTableView* m_stepGrid;
    QTableView* m_handlerGrid;
};
