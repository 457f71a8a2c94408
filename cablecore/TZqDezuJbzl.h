#pragma once

#include "TZqDezuApp.h"
#include "TZq_DataEntity_Jb.h"
#include "cablecore_export.h"

#include <QString>

// The action component of the basic-data module: subscriber categories and the service-area
// tree.
class CABLECORE_EXPORT TZqDezuJbzl : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuJbzl(QObject* owner = nullptr);
    ~TZqDezuJbzl() override;

    // Add or edit a subscriber category through its dialog; delete it after the delete
    // question. A category that subscribers or fee standards use is not deleted (a message
    // says why).
    void Jbzl_Yhlb(TFormRunAction action);
    // The service-area tree that the registration dialogs choose from, to add, rename and
    // delete areas.
    void Jbzl_Area();
};
