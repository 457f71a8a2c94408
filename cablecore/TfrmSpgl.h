#pragma once

#include "TApprovalFields.h"
#include "TZqForm.h"
#include "TZqSpgl.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TZqDateEdit;

// The approval dialog: records one approval opinion on a refund, special fee, discount or
// prepayment.
class CABLECORE_EXPORT TfrmSpgl : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSpgl(QWidget* parent = nullptr);
    ~TfrmSpgl() override;

    void SetObject(const QString& spObj, const QString& objId, const QString& spcc);
    // Writes saved with the approval in its transaction; a refusal is shown and closes the
    // dialog unsaved.
    void SetAlsoWrite(const TZqSpgl::AlsoWrite& alsoWrite) { m_alsoWrite = alsoWrite; }
    bool Saved() const { return m_saved; }

    QComboBox* ApproverBox() const { return m_fields.approver; }
    TZqDateEdit* DateEdit() const { return m_fields.date; }
    TCommonWordMemo* OpinionEdit() const { return m_fields.opinion; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void Save();

    TApprovalFields m_fields;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_saved = false;
    TZqSpgl::AlsoWrite m_alsoWrite;
};

// Runs the approval dialog for one object; true when an approval was saved.
CABLECORE_EXPORT bool RunSpManager(const QString& spObj, const QString& objId, const QString& spcc,
                                   const TZqSpgl::AlsoWrite& alsoWrite = {});
