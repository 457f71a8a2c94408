#pragma once

#include "appdataadmin_export.h"

#include "SqlStatement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The configured statements of the data-administration windows in Sys/DataAmin.ini.
namespace TDataAminIni {

// The file's path in the program folder.
APPDATAADMIN_EXPORT QString FileName();

// The statements of a numbered section: as many as the section has keys, read under "1" to
// that number (a key missing from that range gives an empty statement).
APPDATAADMIN_EXPORT QStringList NumberedStatements(const QString& fileName, const QString& section);

// The statement with every `marker` (bare, or quoted on its own as '$') as a placeholder bound
// to `value`; a marker inside another literal of the statement ('%@%') is left as it is.
APPDATAADMIN_EXPORT SqlStatement WithMarkerBound(const QString& statement, QChar marker,
                                                 const QVariant& value);
// The statement with every "$" (bare or quoted on its own) as a placeholder bound to `value`.
APPDATAADMIN_EXPORT SqlStatement WithRowKey(const QString& statement, const QVariant& value);

} // namespace TDataAminIni
