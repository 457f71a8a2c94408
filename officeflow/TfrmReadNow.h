#pragma once

#include "TZqForm.h"
#include "officeflow_export.h"

class DataSet;
class QLineEdit;
class QPlainTextEdit;

// "查看管理": one received entry with its sender, title and content; "我知道了" confirms it read.
class OFFICEFLOW_EXPORT TfrmReadNow : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmReadNow(QWidget* parent = nullptr);
    ~TfrmReadNow() override;

    // Shows eNAME, sTitle and sNr of the current row.
    void ShowRow(const DataSet& row);

private:
    QLineEdit* m_sender;
    QLineEdit* m_title;
    QPlainTextEdit* m_content;
};
