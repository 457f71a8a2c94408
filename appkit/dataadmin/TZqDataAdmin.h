#pragma once

#include "appdataadmin_export.h"

#include <QObject>

class TZqCzy;

// The data-administration windows behind one component; each window is made for one call.
class APPDATAADMIN_EXPORT TZqDataAdmin : public QObject
{
    Q_OBJECT
public:
    explicit TZqDataAdmin(QObject* parent = nullptr);

    TZqCzy* ZqCzy() const { return m_czy; }
    void SetZqCzy(TZqCzy* czy) { m_czy = czy; }

    // The reminder window.
    void ShowWarnData();
    // The data-deletion window.
    void ShowDelData();
    // The data-initialisation tool.
    void InitData();
    // The spreadsheet-import window.
    void ShowDataImport();
    // The database backup ("B") or restore ("R") dialog.
    void BackOrReaData_Server(const QString& mode);

private:
    TZqCzy* m_czy = nullptr;
};
