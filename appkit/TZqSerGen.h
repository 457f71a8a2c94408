#pragma once

#include "TSerGenMui.h"
#include "appkit_export.h"

#include <QObject>
#include <QString>

#include <functional>

class DataSet;
class TADOCachedControl;

// The lookup component: a business dialog hands it a query of its own, a caption and a
// SELECT statement; the lookup dialog shows the rows with a search bar and, when the user
// confirms a row, leaves the query positioned on it. Two more dialogs serve outside callers:
// a multi-select one copying chosen rows into a cached detail query, and a browse-only one.
// Closing a dialog by its window's close box chooses nothing.
class APPKIT_EXPORT TZqSerGen : public QObject
{
    Q_OBJECT
public:
    explicit TZqSerGen(QObject* owner = nullptr);
    ~TZqSerGen() override;

    // True when the user confirmed a row of a non-empty result; `dataSet` is then on that
    // row. An empty `sql` shows the rows the query holds. `keyField` is not used. A failing
    // statement raises TDbError before the dialog opens.
    bool ExectSerGen(DataSet* dataSet, const QString& caption, const QString& keyField, const QString& sql);
    // Chosen rows go to `query` (unsaved). `sql` and `showAll` are not used.
    bool ExectSerGen_Mui(TADOCachedControl* query, const QString& xhFn, const QString& auNumFn,
                         const QString& auNumValue, const QString& caption, const QString& itemFlag,
                         const QString& sql, bool showAll);
    void ExectSerOnly(const QString& caption);
};
