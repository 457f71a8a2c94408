#pragma once

#include "TEntityManagerForm.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The goods dialog of the materials store: code, name, kind, model, use, supplier, storage
// place, dates, stock and price. The stock is what the operator types here.
class CABLECORE_EXPORT TfrmGoods : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmGoods(QWidget* parent = nullptr);
    ~TfrmGoods() override;

    void Save();

    QLineEdit* gNo;
    QLineEdit* gNAME;
    QComboBox* gType;
    QLineEdit* gModel;
    QComboBox* gUse;
    QComboBox* cbGys;
    QComboBox* gPost;
    TZqDateEdit* In_Date;
    TZqDateEdit* Bx_Date;
    QLineEdit* Kc_Num;
    QLineEdit* gPrice;
    TCommonWordMemo* gRemark;

protected:
    void FormShow() override;

private:
    TSQLGenerator* m_checks;
};
