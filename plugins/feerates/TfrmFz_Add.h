#pragma once

#include "Money.h"
#include "TZqForm_Jb.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The fee standard of one item for one business type and subscriber category, or, with
// "该业务所有用户类别使用该标准", for every category in use.
class TfrmFz_Add : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmFz_Add(QWidget* parent = nullptr);
    ~TfrmFz_Add() override;

protected:
    void FormShow() override;

private:
    void ItemChosen();
    void Save();
    bool SaveToAllCategories(Money amount);

    QLabel* m_business;
    QLabel* m_category;
    QComboBox* m_item;
    QLineEdit* m_amount;
    QCheckBox* m_byFormula;
    QPlainTextEdit* m_formula;
    QCheckBox* m_all;
    // The category, business type and fee item of the standard.
    qint64 m_yhlbId = 0;
    qint64 m_ywlbId = 0;
    qint64 m_sfbzId = 0;
};
