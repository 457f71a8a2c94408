#pragma once

#include "TSQLGenerator.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

// A check of the fields that must be filled in (column, name in the message), on the controls
// named column + "W" below `owner`. The key column comes first: the check leaves it out.
inline TSQLGenerator* RequiredFields(QObject* owner, const QString& key,
                                     std::initializer_list<std::pair<QString, QString>> fields)
{
    auto* check = new TSQLGenerator(owner);
    check->SetControlOwner(owner);
    check->Columns().Add(key, dtNumber, QString(), true);
    for (const auto& [column, name] : fields)
        check->Columns().Add(column, dtString, name, false);
    check->SetAllControl();
    return check;
}
