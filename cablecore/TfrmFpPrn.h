#pragma once

#include "TEntityManagerForm.h"
#include "cablecore_export.h"

class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TZqDateEdit;

// The invoice of a fee record issued after the collection: the fee record's business, key,
// date and payer come from the fee list's row, the amount from what it received towards its
// fee; the invoice row and the record's KP_FLAG are written in one transaction, and a used or
// voided number, an invoiced record or an amount above the fee is refused.
class CABLECORE_EXPORT TfrmFpPrn : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmFpPrn(QWidget* parent = nullptr);
    ~TfrmFpPrn() override;

    QLineEdit* NumberEdit() const { return m_fpNo; }
    QLineEdit* AmountEdit() const { return m_kpje; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }

    void Save();

protected:
    void FormShow() override;

private:
    QLineEdit* m_fpNo;
    QLineEdit* m_kpje;
    QLineEdit* m_cpr;
    TZqDateEdit* m_kpDate;
    TCommonWordMemo* m_remark;
    qint64 m_objId = 0; // the fee record invoiced
    QString m_objType;  // its business word
    QPushButton* m_save;
    QPushButton* m_cancel;
};
