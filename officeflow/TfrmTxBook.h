/*
 * Declares the address-book dialog, which only builds its fields on TfrmOaEntry.
 */
#pragma once

#include "TfrmOaEntry.h"
#include "officeflow_export.h"

// "通讯簿管理": an address-book entry.
class OFFICEFLOW_EXPORT TfrmTxBook : public TfrmOaEntry
{
    Q_OBJECT
public:
    explicit TfrmTxBook(QWidget* parent = nullptr);
    ~TfrmTxBook() override;
};
