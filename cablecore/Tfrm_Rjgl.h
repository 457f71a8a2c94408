#pragma once

#include "TZqForm_Jb.h"
#include "TZqRjgl.h"
#include "cablecore_export.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TZqDateEdit;

// The daily settlement: shows the count and total of the fee records it will cover and, on
// save, writes the settlement and stamps those records in one transaction. The count and
// total are taken again inside that transaction; when fees came in meanwhile the dialog shows
// the new figures and saves nothing until the clerk saves again.
class CABLECORE_EXPORT Tfrm_Rjgl : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit Tfrm_Rjgl(QWidget* parent = nullptr);
    ~Tfrm_Rjgl() override;

    QLineEdit* TotalEdit() const { return m_hjje; }
    QLineEdit* CountEdit() const { return m_hjcount; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ExitButton() const { return m_exit; }

    void Save();

protected:
    void FormShow() override;

private:
    void ShowTotals(const TZqRjgl::Totals& totals);

    TZqDateEdit* m_date;
    QLineEdit* m_hjje;
    QLineEdit* m_hjcount;
    QLineEdit* m_jbr;
    TCommonWordMemo* m_remark;
    qint64 m_key = 0; // the settlement's key drawn when the dialog opened
    QLabel* m_span;
    QPushButton* m_save;
    QPushButton* m_exit;
    TZqRjgl::Totals m_shown;
};
