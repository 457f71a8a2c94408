#pragma once

#include "TCableStates.h"
#include "TEntityManagerForm.h"
#include "cablecore_export.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The network-line job dialog: dispatch (page 0) and return (page 1). The step comes as the
// manager's Parameter and is the job's new state; a new job takes its number on save.
class CABLECORE_EXPORT TfrmWlxlgl : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmWlxlgl(QWidget* parent = nullptr);
    ~TfrmWlxlgl() override;

    QStackedWidget* Pages() const { return m_pages; }
    QPushButton* SaveButton() const { return m_save; }
    void Save();

    QLineEdit* CLBH;
    QComboBox* YW_TYPE;
    QComboBox* CLDZ;
    QComboBox* CLR;
    QComboBox* PGR;
    TZqDateEdit* PG_DATE;
    TCommonWordMemo* PG_REMARK;
    TCommonWordMemo* HD_REMARK;
    QComboBox* HDR;
    TZqDateEdit* HD_DATE;

protected:
    void FormShow() override;

private:
    // The step: the state the job moves to, which is also its page.
    TLineJobState Step() const;
    QWidget* DispatchPage();

    QStackedWidget* m_pages;
    QPushButton* m_save;
    QPushButton* m_cancel;
    std::array<TSQLGenerator*, 2> m_checks{};
};
