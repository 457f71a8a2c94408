#pragma once

#include "TfrmJbListMain.h"

// "收费标准管理": the fee items with their general standard amounts.
class TfrmSFBZMAIN : public TfrmJbListMain
{
    Q_OBJECT
public:
    explicit TfrmSFBZMAIN(QWidget* parent = nullptr);
    ~TfrmSFBZMAIN() override;
};

// Shows the fee-item window modally; true.
bool RunSFBZGL(QWidget* parent);
