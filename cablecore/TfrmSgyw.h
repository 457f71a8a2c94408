#pragma once

#include "TCableStates.h"
#include "TZqForm_Jb.h"
#include "cablecore_export.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The construction order dialog: one page per step (dispatch, return, acceptance). The step
// comes as the framework's CsTmp and is the order's new state; the save writes the order and
// what the step means for its subscriber or change record in one transaction.
class CABLECORE_EXPORT TfrmSgyw : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmSgyw(QWidget* parent = nullptr);
    ~TfrmSgyw() override;

    QStackedWidget* Pages() const { return m_pages; }
    QPushButton* SaveButton() const { return m_save; }
    void Save();

    QLineEdit* SG_NO;
    QLineEdit* SGLX;
    QComboBox* SG_TEAM;
    QComboBox* SGR;
    QComboBox* PGJBR;
    TZqDateEdit* PG_DATE;
    TCommonWordMemo* SG_REMARK;
    TCommonWordMemo* HD_REMARK;
    QComboBox* HDR;
    TZqDateEdit* HD_DATE;
    TCommonWordMemo* YS_REMARK;
    QComboBox* YSR;
    TZqDateEdit* YS_DATE;

protected:
    void FormShow() override;

private:
    // The step: the state the order moves to (DSG_SG dispatch, DYS_SG return, WC acceptance).
    TYwActionType_Sggl Step() const;
    // The page and check of the step.
    int StepIndex() const;
    QWidget* DispatchPage();

    QStackedWidget* m_pages;
    QPushButton* m_save;
    QPushButton* m_cancel;
    std::array<TSQLGenerator*, 3> m_checks{};
    std::array<TZqDateEdit*, 3> m_dates{};
    qint64 m_order = 0; // the order's key, as the framework gave it
};
