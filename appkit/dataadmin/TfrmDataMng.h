#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

// Imports the rows of an Excel 97 worksheet into the table that Sys/DataAmin.ini configures for
// the chosen data type; the worksheet read is the one named after the type.
class APPDATAADMIN_EXPORT TfrmDataMng : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmDataMng(QWidget* parent = nullptr);

private:
    void ChooseFile();
    void ShowSheet();
    void Import();
    bool ReadyToImport();

    QComboBox* m_types;
    QLineEdit* m_file;
    QTableWidget* m_grid;
    QCheckBox* m_emptyFirst;
    QList<QVariantList> m_sheet; // what the grid shows, headings first
    QString m_problem;           // why the grid shows nothing
};
