#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

#include <QVariant>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TXlsWorkbook;

// Imports the rows of an Excel 97 worksheet into the table that Sys/DataAmin.ini configures for
// the chosen data type; the worksheet read is the one named after the type. The workbook is read
// beside the window (by the reader program, see TXlsWorkbook) and shown when it has come.
class APPDATAADMIN_EXPORT TfrmDataMng : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmDataMng(QWidget* parent = nullptr);

private:
    void ChooseFile();
    void ReadBook();
    void BookRead(const QString& fileName, std::shared_ptr<const TXlsWorkbook> book);
    void ShowSheet();
    void Import();
    bool ReadyToImport();

    QComboBox* m_types;
    QLineEdit* m_file;
    QTableWidget* m_grid;
    QCheckBox* m_emptyFirst;
    QLabel* m_reading;
    std::shared_ptr<const TXlsWorkbook> m_book; // the chosen file's, once read
    QList<QVariantList> m_sheet;                // what the grid shows, headings first
    QString m_problem;                          // why the grid shows nothing
};
