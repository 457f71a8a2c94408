#pragma once

#include "TZqForm.h"
#include "TZq_DataEntity_Jb.h"
#include "appentities_export.h"

#include <QPointer>

#include <functional>

class TSQLControl;
class TZqBhgl;
struct TEntityRecord;

// The base of the basic-data dialogs. Its controls named column + "W" are bound to the
// entity's columns; on show a new row's key is drawn, an edited row is loaded; Submit gathers
// the row's values and has the entity's save check, number and write them with the dialog's
// follow-up writes in one transaction.
class APPENTITIES_EXPORT TZqForm_Jb : public TZqForm
{
    Q_OBJECT
public:
    using BeforGetSQLEvent = std::function<void(TSQLControl*)>;
    // A write that belongs to the save, given the record's key; a refusal (TRefusal) or an
    // error undoes the whole save.
    using FollowUp = std::function<void(const QVariant& key)>;

    explicit TZqForm_Jb(QWidget* parent = nullptr);
    ~TZqForm_Jb() override;

    // Makes the dialog, prepares it and runs it modally, then frees it.
    static void ShowForm(const TZqForm_JbClass& formClass, TZq_DataEntity_Jb* dataEntity,
                         const QString& caption, TFormRunAction action);

    BeforGetSQLEvent OnBeforGetSQL;
    TZq_DataEntity_Jb* DataEntity() const { return m_dataEntity; }
    TSQLControl* SQLControl() const { return m_sqlControl; }
    TZqBhgl* Bhgl() const { return m_bhgl; }
    TFormRunAction FormAction() const { return m_formAction; }

    // Checks the controls, then has the row checked, numbered and written with the follow-up
    // writes (PrepareSave and `followUp`), all in one transaction (a savepoint inside the
    // caller's). False when a check failed, a duplicate was found or anything failed; then
    // nothing is written.
    bool Submit(const FollowUp& followUp = {});
    // A save done by business operations instead of the bound row: runs `writes` in one
    // transaction and closes the dialog when they went through. The writes show nothing: a
    // refusal (TRefusal) or an error is shown after the rollback, and nothing is written then,
    // together with what `afterRollback` gives (see RunSave).
    bool SaveThrough(const std::function<void()>& writes, const std::function<QString()>& afterRollback = {});
    // Cancel: the driver's result is then "0" when no key was drawn.
    void CloseForm();
    virtual void DoBeforGetSQL();
    // The show preparation: option lists, column binding, the key, then FormShow. False after
    // a message when the dialog cannot open.
    bool DoShow();

protected:
    // The dialog's own show handler: fill fields, name the number edit (SetEdit).
    virtual void FormShow() {}
    // Adds to the record what the dialog saves with it (detail rows, files, follow-up writes),
    // read now, before the save begins.
    virtual void PrepareSave(TEntityRecord& /*record*/) {}

private:
    void ShowPreview();

    QPointer<TZq_DataEntity_Jb> m_dataEntity;
    TSQLControl* m_sqlControl;
    TZqBhgl* m_bhgl;
    TFormRunAction m_formAction = raAdd;
};
