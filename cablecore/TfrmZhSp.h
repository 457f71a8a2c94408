#pragma once

#include "TApprovalFields.h"
#include "TZqForm.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TZqDateEdit;

// The generic approval dialog ("审批管理"): records one approval of any object and, when the
// calling program names a table, sets that object's state in the same transaction.
class CABLECORE_EXPORT TfrmZhSp : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmZhSp(QWidget* parent = nullptr);
    ~TfrmZhSp() override;

    // What is approved; with a table, its key column and the new state the object's state is
    // set too. Table and column come from the calling program and must be plain names.
    void SetObject(const QString& spObj, const QString& objId, const QString& table = QString(),
                   const QString& keyColumn = QString(), const QString& state = QString());
    bool Saved() const { return m_saved; }
    void Save();

private:
    TApprovalFields m_fields;
    // The object's table, key column and new state, from the calling program.
    QString m_table;
    QString m_keyColumn;
    QString m_state;
    QPushButton* m_save;
    QPushButton* m_exit;
    bool m_saved = false;
};
