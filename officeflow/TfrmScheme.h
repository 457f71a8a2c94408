#pragma once

#include "TfrmOaEntry.h"
#include "officeflow_export.h"

class TZqDateEdit;

// "计划日程": a schedule entry of the employee.
class OFFICEFLOW_EXPORT TfrmScheme : public TfrmOaEntry
{
    Q_OBJECT
public:
    explicit TfrmScheme(QWidget* parent = nullptr);
    ~TfrmScheme() override;

protected:
    void EntryShow() override;

private:
    TZqDateEdit* m_date;
};
