#pragma once

#include "TEntityManagerForm.h"
#include "cablecore_export.h"

#include <array>

class QComboBox;
class QLineEdit;
class QStackedWidget;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The purchase application dialog: the application (page 0, open) and its approval (page 1,
// audited). The page comes as the manager's Parameter. The core saves the application (a new
// one takes its number then) or its approval; an approved one is not written again.
class CABLECORE_EXPORT TfrmInPlan : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmInPlan(QWidget* parent = nullptr);
    ~TfrmInPlan() override;

    QStackedWidget* Pages() const { return m_pages; }
    void Save();

    QLineEdit* PlanBh;
    QLineEdit* GoodsNo;
    QLineEdit* GoodsName;
    QLineEdit* Xh;
    QLineEdit* NUM;
    QComboBox* SQR;
    QComboBox* SQBM;
    TZqDateEdit* SQ_DATE;
    TCommonWordMemo* BUY_REMARK;
    QComboBox* SPR;
    TZqDateEdit* SP_DATE;
    TCommonWordMemo* SPYJ;

protected:
    void FormShow() override;

private:
    int Page() const;
    QWidget* ApplicationPage();
    QWidget* ApprovalPage();

    QStackedWidget* m_pages;
    std::array<TSQLGenerator*, 2> m_checks{};
};
