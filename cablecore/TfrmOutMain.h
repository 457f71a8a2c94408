#pragma once

#include "TfrmQcDoc.h"
#include "cablecore_export.h"

class QComboBox;
class QLineEdit;
class TZqDateEdit;

// The stock-out document dialogs ("出库管理"): requisitions (TfrmLlMain, type "领料出库") and
// other stock-out (TfrmOutMain, with its type). Lines are goods picked from the goods list, one
// each with quantity 1; quantity and remark are edited in the grid.
class CABLECORE_EXPORT TfrmLlMain : public TfrmQcDoc
{
    Q_OBJECT
public:
    explicit TfrmLlMain(QWidget* parent = nullptr);
    ~TfrmLlMain() override;

    // Picks a goods item through the lookup dialog and appends its line.
    void AddLine();

    QLineEdit* OUT_NO;
    TZqDateEdit* OUT_DATE;
    QComboBox* SQR;
    QComboBox* OUT_QX;
    QComboBox* SQBM;
    QComboBox* SQ_REMARK;

protected:
    // The dialog with the number and date captions of its kind.
    TfrmLlMain(const QString& numberCaption, const QString& dateCaption, QWidget* parent);

    QList<QPair<QString, TDataType>> HeadColumns() const override;
    QString LinesSql() const override;
    void SetGridColumns(TZqDBGrid* grid) override;
    QStringList EditableLineFields() const override;
    void NewDocument() override;
    TQcSaved Write(bool adding, qint64 id, const QList<TQcLine>& lines) override;
    // The document's kind of stock-out.
    virtual QString OutType() const;
};

class CABLECORE_EXPORT TfrmOutMain : public TfrmLlMain
{
    Q_OBJECT
public:
    explicit TfrmOutMain(QWidget* parent = nullptr);
    ~TfrmOutMain() override;

    QComboBox* OUT_TYPE;

protected:
    void NewDocument() override;
    QString OutType() const override;
};
