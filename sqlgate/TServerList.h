#pragma once

#include "sqlgate_export.h"

#include <QStringList>

// The SQL Servers this machine knows of: the servers configured for FreeTDS (freetds.conf) and
// the servers that the ODBC data sources (odbc.ini) name. Nothing is asked of the network.
class SQLGATE_EXPORT TServerList
{
public:
    TServerList() = delete;

    // From the usual files: $FREETDSCONF, else ~/.freetds.conf and /etc/freetds/freetds.conf;
    // $ODBCINI (else ~/.odbc.ini) and odbc.ini in $ODBCSYSINI (else /etc).
    static QStringList Servers();
    // Every section of the FreeTDS files but "global", then for each data source of the ODBC
    // files its "Servername", else its "Server" (with ",Port" when one is given); each name
    // once, in file order.
    static QStringList FromFiles(const QStringList& freetdsFiles, const QStringList& odbcFiles);
};
