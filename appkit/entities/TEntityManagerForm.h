#pragma once

#include "TEntityManager.h"
#include "TZqForm.h"
#include "appentities_export.h"

#include <QPointer>

#include <functional>

class TNumbering;
class TSQLGenerator;
struct TEntityRecord;

// The base of the entity-manager dialogs. Controls named column + "W" are bound to the
// entity's columns; on show a new record's key is drawn or the edited row loaded; Submit gathers
// the record's values and has the entity's save check for a duplicate, take the document
// number and write the record with the follow-up writes, all in one transaction (a savepoint
// inside the caller's).
class APPENTITIES_EXPORT TEntityManagerForm : public TZqForm
{
    Q_OBJECT
public:
    using BeforGetSQLEvent = std::function<void(TSQLGenerator*)>;
    // A write that belongs to the save, given the record's key; a refusal (TRefusal) or an
    // error undoes the whole save.
    using FollowUp = std::function<void(const QVariant& key)>;

    explicit TEntityManagerForm(QWidget* parent = nullptr);
    ~TEntityManagerForm() override;

    // Makes the dialog, prepares it, runs it modally and frees it.
    static void ShowForm(const TEntityManagerFormClass& formClass, TEntityManager* entityManager,
                         const QString& caption, TFormEntityAction action);

    BeforGetSQLEvent OnBeforGetSQL;
    TEntityManager* EntityManager() const { return m_entityManager; }
    TSQLGenerator* SQLGenerator() const { return m_generator; }
    TNumbering* Numbering() const { return m_numbering; }
    TFormEntityAction FormAction() const { return m_formAction; }

    // False when a check failed, a duplicate was found or anything failed; nothing is written then.
    bool Submit(const FollowUp& followUp = {});
    // Cancel: the manager's result is then "0" when no key was drawn.
    void CloseForm();
    virtual void DoBeforGetSQL();
    // Option lists, column binding, the key or the edited row, then FormShow. False after a
    // message when the dialog cannot open.
    bool DoShow();

protected:
    // The dialog's own show handler: fill fields, name the number edit.
    virtual void FormShow() {}
    // Adds to the record what the dialog saves with it (detail rows, files, follow-up writes),
    // read now, before the save begins.
    virtual void PrepareSave(TEntityRecord& /*record*/) {}

private:
    void ShowPreview();
    QString DuplicateValue() const;

    QPointer<TEntityManager> m_entityManager;
    TSQLGenerator* m_generator;
    TNumbering* m_numbering = nullptr;
    TFormEntityAction m_formAction = faAdd;
};
