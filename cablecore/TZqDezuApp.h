#pragma once

#include "cablecore_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include "DataSet.h"

// Base of the business action components that the module frames hold: the module's list
// query, the approval dialog and the subscriber detail window.
class CABLECORE_EXPORT TZqDezuApp : public QObject
{
    Q_OBJECT
public:
    explicit TZqDezuApp(QObject* owner = nullptr);
    ~TZqDezuApp() override;

    // The module's list query (not owned). Setting a query connects it to CurDBAction.
    DataSet* ZqQuery() const { return m_query; }
    void SetZqQuery(DataSet* query);

    // Runs the approval dialog; true when an approval was saved.
    bool ExecSpsw(const QString& spObj, const QString& objId, const QString& spcc);
    // Shows the subscriber detail window when the module's list has rows; otherwise nothing.
    // A key naming no subscriber is said so. True when the window was shown.
    bool ShowXxzl(const QString& userId);
    // Offered for the modules; they do nothing.
    void AddYwLog(const QString& a, const QString& b, const QString& c);
    void ShowYwLog(const QString& a, const QString& b, const QString& c);

private:
    QPointer<DataSet> m_query;
};
