#pragma once

#include "TZqDezuSfxm.h"
#include "TZqForm.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The dialog of one fee item: name, receivable and reduction. Save checks the amounts and
// closes with the item; a refused item keeps the dialog open with the reason.
class CABLECORE_EXPORT TfrmSfxm_Add : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSfxm_Add(QWidget* parent = nullptr);
    ~TfrmSfxm_Add() override;

    void SetItem(const TSfxmItem& item, bool isNew);
    TSfxmItem Item() const { return m_item; }

    QComboBox* NameBox() const { return m_name; }
    QLineEdit* ReceivableEdit() const { return m_ysje; }
    QLineEdit* ReductionEdit() const { return m_jmje; }
    QPushButton* SaveButton() const { return m_save; }

private:
    void Save();

    TSfxmItem m_item;
    QComboBox* m_name;
    QLineEdit* m_ysje;
    QLineEdit* m_jmje;
    QComboBox* m_unit;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
