#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class QComboBox;
class QTableView;
class TADOCachedControl;

// A step of a process: its name, whether all handlers ("与") or any one ("或") must act, and
// its handlers, saved with the step in one transaction.
class OFFICEFLOW_EXPORT TfrmWfAction_Add : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmWfAction_Add(QWidget* parent = nullptr);
    ~TfrmWfAction_Add() override;

    static QString Caption() { return QStringLiteral("流程步骤管理"); }
    TADOCachedControl* Handlers() const { return m_handlers; }

protected:
    void FormShow() override;
    void PrepareSave(TEntityRecord& record) override;

private:
    void AddHandler();
    void DeleteHandler();
    void Save();

    QComboBox* m_type;
    TADOCachedControl* m_handlers;
    QTableView* m_grid;
};
