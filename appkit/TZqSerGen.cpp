#include "TZqSerGen.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TADOCachedControl.h"
#include "TfrmSerGen.h"

TZqSerGen::TZqSerGen(QObject* owner) : QObject(owner) {}

TZqSerGen::~TZqSerGen() = default;

bool TZqSerGen::ExectSerGen(DataSet* dataSet, const QString& caption, const QString&, const QString& sql)
{
    TfrmSerGen form;
    form.setWindowTitle(caption);
    form.Prepare(dataSet, caption, sql);
    Msg::Exec(&form);
    return form.Result();
}

bool TZqSerGen::ExectSerGen_Mui(TADOCachedControl* query, const QString& xhFn, const QString& auNumFn,
                                const QString& auNumValue, const QString& caption, const QString& itemFlag,
                                const QString&, bool)
{
    if (!query)
        return false;
    TSerGenMui logic(query, xhFn, auNumFn, auNumValue, itemFlag);
    TfrmSerGen_Mui form(logic);
    form.setWindowTitle(caption);
    form.SetChosenModel(query->Model());
    Msg::Exec(&form);
    return form.Result();
}

void TZqSerGen::ExectSerOnly(const QString& caption)
{
    TfrmSerOnly form;
    form.setWindowTitle(caption);
    Msg::Exec(&form);
}
