#pragma once

#include "TZqDezuApp.h"
#include "cablecore_export.h"

#include <QString>

// The generic approval: an approval of any object, optionally with that object's state set in
// the same transaction. Offered to callers; no module places it.
class CABLECORE_EXPORT TZqDezuSpyw : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuSpyw(QObject* owner = nullptr);
    ~TZqDezuSpyw() override;

    // The approval dialog for the object; nothing else is written. True when saved.
    bool ExectSpgl(const QString& spObj, const QString& objId);
    // The approval dialog; its save also sets `keyColumn` = objId's State to `state` in
    // `table`. Table and column are the calling program's, checked as plain names.
    bool ExectSpglWithUpdateState(const QString& spObj, const QString& objId, const QString& table,
                                  const QString& keyColumn, const QString& state);
};
