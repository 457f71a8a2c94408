#pragma once

#include "TZqYw_DataEntity.h"
#include "appentities_export.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class TSQLControl;

// The base of the business-record dialogs: controls named column + "W" are bound to the
// record's columns and, when a master table is configured, also to the master's columns; a new
// detail row takes the master's key. Submit writes the row in a transaction (a savepoint inside
// the caller's, so the caller's further writes and its rollback include it).
class APPENTITIES_EXPORT TZqYwForm : public QDialog
{
    Q_OBJECT
public:
    using BeforGetSQLEvent = std::function<void(TSQLControl*)>;

    explicit TZqYwForm(QWidget* parent = nullptr);
    ~TZqYwForm() override;

    // Makes the dialog, prepares it, runs it modally and frees it.
    static void ShowForm(const TZqYwFormClass& formClass, TZqYw_DataEntity* dataEntity,
                         const QString& caption, TFormRunAction action, DataSet* masterDataSet);

    BeforGetSQLEvent OnBeforGetSQL;
    TZqYw_DataEntity* DataEntity() const { return m_dataEntity; }
    TSQLControl* SQLControl() const { return m_sqlControl; }
    TSQLControl* MasterControl() const { return m_masterControl; }
    DataSet* MasterDataSet() const { return m_masterDataSet; }
    TFormRunAction FormAction() const { return m_formAction; }

    // Checks and writes the row; false when a check failed or the save failed (after its
    // message, with nothing written).
    bool Submit();
    virtual void DoBeforGetSQL();
    // Option lists and column binding (detail, then master), then the edited row. False after a
    // message when the dialog cannot open.
    bool DoShow();

private:
    void BindMaster();

    QPointer<TZqYw_DataEntity> m_dataEntity;
    TSQLControl* m_sqlControl;
    TSQLControl* m_masterControl = nullptr;
    QPointer<DataSet> m_masterDataSet;
    TFormRunAction m_formAction = raAdd;
};
