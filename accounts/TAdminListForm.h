#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
struct TAdminResult;

// The list window of the operator and role managers: a grid of rows over one statement and
// the buttons add, edit (also a double click), delete and exit. Edit and delete are enabled
// only while the list has rows.
class ACCOUNTS_EXPORT TAdminListForm : public TZqForm
{
    Q_OBJECT
public:
    using Columns = QList<QPair<QString, QString>>; // field, title

    TAdminListForm(const QString& caption, const QString& boxTitle, const Columns& columns,
                   const QString& keyField, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return m_grid; }
    // Key of the current row; an invalid value when there is none.
    QVariant CurrentKey() const;
    QString CurrentText(int column) const;
    // Reopens the list, keeping the row of `key` current when it is still there.
    void Reopen(const QVariant& key = {});

    // Shows a refusal of the admin writes with its caption and focuses its control; true
    // when the result is no refusal.
    static bool Report(const TAdminResult& result, QWidget* parent);
    // True when the logged-in operator holds the administration right now (read from the
    // database); otherwise tells him so under `caption`.
    static bool AdministratorOnly(const QString& caption, QWidget* parent = nullptr);
    // A named button that Enter in a field does not press.
    static QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
    // The buttons btnSave and btnCancel of an admin dialog, at the right: save runs `save`,
    // cancel rejects the dialog.
    static QHBoxLayout* SaveCancelRow(QDialog* dialog, const QString& saveCaption,
                                      const QString& cancelCaption, const std::function<void()>& save);

protected:
    virtual QString ListSQL() const = 0;
    virtual QVariantList ListParams() const = 0;
    virtual void AddRow() = 0;
    virtual void EditRow() = 0;
    virtual void DeleteRow() = 0;

private:
    // Runs a button's work; a database error is shown, not passed to the event loop.
    void Guarded(const std::function<void()>& work, bool needsRow = false);
    void UpdateButtons();

    Columns m_columns;
    QString m_keyField;
    QTableWidget* m_grid;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_exit;
};
