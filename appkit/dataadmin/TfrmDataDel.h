#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

class DataSet;
class DataSetModel;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TZqDBGrid;
class TZqSearchPanel;
class TmxOutlookBarPro;

// Lists the rows of configured lists and deletes them with the installation's statements.
// Opened behind a gate: today's date typed as the password.
class APPDATAADMIN_EXPORT TfrmDataDel : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmDataDel(QWidget* parent = nullptr);

private:
    QWidget* BuildGatePage();
    QWidget* BuildDataPage();
    void OpenGate();
    void OpenItem(const QString& item);
    void Searched();
    void ShowCount();
    void DeleteSelected();
    void DeleteAll();
    void DeleteRows(const QList<int>& rows);

    QStackedWidget* m_pages;
    QLineEdit* m_password = nullptr;
    TmxOutlookBarPro* m_bar = nullptr;
    TZqSearchPanel* m_search = nullptr;
    QLabel* m_count = nullptr;
    DataSet* m_list = nullptr;
    DataSetModel* m_model = nullptr;
    TZqDBGrid* m_grid = nullptr;
    QString m_item; // the clicked list
};
