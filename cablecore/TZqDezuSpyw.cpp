/*
 * Opens the generic approval dialog modally and answers from the dialog's Saved flag rather than
 * from the dialog's result code. ExectSpgl is the same call with an empty table, key column and
 * state.
 */
#include "TZqDezuSpyw.h"

#include "MessageSeam.h"
#include "TfrmZhSp.h"

TZqDezuSpyw::TZqDezuSpyw(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuSpyw::~TZqDezuSpyw() = default;

bool TZqDezuSpyw::ExectSpgl(const QString& spObj, const QString& objId)
{
    return ExectSpglWithUpdateState(spObj, objId, QString(), QString(), QString());
}

bool TZqDezuSpyw::ExectSpglWithUpdateState(const QString& spObj, const QString& objId, const QString& table,
                                           const QString& keyColumn, const QString& state)
{
    TfrmZhSp dialog;
    dialog.SetObject(spObj, objId, table, keyColumn, state);
    Msg::Exec(&dialog);
    return dialog.Saved();
}
