#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

#include <QList>
#include <QString>
#include <QVariantList>

class DataSet;
class DataSetModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TZqDBGrid;

// The operator-log viewer "日志管理": the dates that have entries, the entries of a date or
// of a date condition, deletion of one entry or of every entry shown, and a printed list.
class ACCOUNTS_EXPORT TfrmSoftLog : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSoftLog(QWidget* parent = nullptr);
    ~TfrmSoftLog() override;

    // Reads the date list; database errors pass to the caller.
    void OpenDates();
    DataSet* Entries() const { return m_entries; }

private:
    void OpenEntries(const QString& where, const QVariantList& params);
    void OnDateChosen();
    void OnSearch();
    void OnDelete();
    void OnClear();
    void OnPrint();
    void DeleteIds(const QList<qint64>& ids);

    QString m_where;
    QVariantList m_params;
    DataSet* m_entries;
    DataSetModel* m_model;
    QTableWidget* m_dates;
    TZqDBGrid* m_grid;
    QComboBox* m_condition;
    QDateEdit* m_from;
    QLabel* m_to;
    QDateEdit* m_until;
    QPushButton* m_search;
};

// Shows the operator-log viewer.
ACCOUNTS_EXPORT void RunGetLogData();
