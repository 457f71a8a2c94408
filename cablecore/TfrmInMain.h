#pragma once

#include "TADOCachedControl.h"
#include "TADOCachedForm.h"
#include "TfrmQcDoc.h"
#include "cablecore_export.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TSQLColumnItem;
class TZqDateEdit;

// The stock-in document dialog ("入库管理"): number, supplier, date, clerk and remark, and its
// lines of goods with quantity and price, added, changed and deleted through the line dialog.
class CABLECORE_EXPORT TfrmInMain : public TfrmQcDoc
{
    Q_OBJECT
public:
    explicit TfrmInMain(QWidget* parent = nullptr);
    ~TfrmInMain() override;

    QLineEdit* IN_NO;
    QComboBox* cbGys;
    TZqDateEdit* IN_DATE;
    QComboBox* IN_JBR;
    QComboBox* REMARK;

protected:
    QList<QPair<QString, TDataType>> HeadColumns() const override;
    QString LinesSql() const override;
    void SetGridColumns(TZqDBGrid* grid) override;
    void NewDocument() override;
    void DocumentShown() override;
    TQcSaved Write(bool adding, qint64 id, const QList<TQcLine>& lines) override;

private:
    QLabel* m_amount;
};

// The line dialog of a stock-in document ("添加入库资料"): the goods picked from the goods list,
// its code, name and model, the quantity, price and remark.
class CABLECORE_EXPORT TfrmInMain_Add : public TADOCachedForm
{
    Q_OBJECT
public:
    explicit TfrmInMain_Add(QWidget* parent = nullptr);
    ~TfrmInMain_Add() override;

    void Save();

    QComboBox* cbGoods;
    QLineEdit* GoodsNo;
    QLineEdit* GoodsName;
    QComboBox* Depart;
    QLineEdit* In_Num;
    QLineEdit* InPrice;
    QComboBox* InRemark;

protected:
    void FormShow() override;

private:
    void GoodsChosen(int index);
    QString Refusal() const;
    // The cached row's goods column, bound to no control.
    TSQLColumnItem* GoodsColumn();

    qint64 m_goodsId = 0; // the line's goods: the row's when editing, then the one chosen
};
