#pragma once

#include "TQcDocOps.h"
#include "TZqForm.h"
#include "cablecore_export.h"

#include <QPointer>

class DataSet;
class QComboBox;
class QLineEdit;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The audit dialog of a materials document: approver, date and opinion. The save audits the
// list's current document once; one audited meanwhile is refused.
class CABLECORE_EXPORT TfrmQcSh : public TZqForm
{
    Q_OBJECT
public:
    TfrmQcSh(const TQcDocKind& kind, const QString& title, QWidget* parent = nullptr);
    ~TfrmQcSh() override;

    // Shows the list's current document; false after a message when it cannot be read.
    bool Prepare(DataSet* list);
    void Save();

    QComboBox* SPR;
    TZqDateEdit* SP_DATE;
    TCommonWordMemo* SPYJ;

private:
    const TQcDocKind& m_kind;
    qint64 m_key = 0; // the list's document
    TSQLGenerator* m_audit;
    TSQLGenerator* m_checks;
    QPointer<DataSet> m_list;
};

// Stock-in audit ("入库审核").
class CABLECORE_EXPORT TfrmInSh : public TfrmQcSh
{
    Q_OBJECT
public:
    explicit TfrmInSh(QWidget* parent = nullptr);
};

// Stock-out audit ("审核"), requisitions and other stock-out.
class CABLECORE_EXPORT TfrmOutSh : public TfrmQcSh
{
    Q_OBJECT
public:
    explicit TfrmOutSh(QWidget* parent = nullptr);
};
