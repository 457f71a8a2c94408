/*
 * Declares the supplier dialog: public edits that Save reads into a supplier record, a Remark memo
 * that is shown but not saved, and the check generator Save consults first.
 */
#pragma once

#include "TEntityManagerForm.h"
#include "cablecore_export.h"

class QLineEdit;
class TCommonWordMemo;
class TSQLGenerator;

// The supplier dialog of the materials store.
class CABLECORE_EXPORT TfrmGys : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmGys(QWidget* parent = nullptr);
    ~TfrmGys() override;

    void Save();

    QLineEdit* GYSName;
    QLineEdit* Lxdh;
    QLineEdit* Fax;
    QLineEdit* Lxdz;
    QLineEdit* Lxr;
    // Not stored.
    TCommonWordMemo* Remark;

protected:
    void FormShow() override;

private:
    TSQLGenerator* m_checks;
};
