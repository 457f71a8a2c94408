#pragma once

#include "TfrmJbListMain.h"

// "业务类别管理": the business types.
class TfrmYWLBMAIN : public TfrmJbListMain
{
    Q_OBJECT
public:
    explicit TfrmYWLBMAIN(QWidget* parent = nullptr);
    ~TfrmYWLBMAIN() override;
};

// Shows the business-type window modally; true.
bool RunYWLBGL(QWidget* parent);
