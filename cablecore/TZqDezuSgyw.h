#pragma once

#include "TZqDezuApp.h"
#include "TZqForm.h"
#include "TZq_DataEntity_Jb.h"
#include "cablecore_export.h"

#include <QString>

// The action component of the work-order, completion and network-line modules: the steps of a
// construction order (dispatch, return, acceptance) and the network-line jobs.
class CABLECORE_EXPORT TZqDezuSgyw : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuSgyw(QObject* owner = nullptr);
    ~TZqDezuSgyw() override;

    // Runs the order dialog at `step` ("1" dispatch, "2" return, "3" acceptance) on the list's
    // order after the step check; raDelete deletes the order after the same check.
    void ExectSggl(TFormRunAction action, const QString& step);
    // Runs the network-line dialog at `step` ("0" dispatch, "1" return); no state check.
    void ExectWlxlgl(TFormEntityAction action, const QString& step);
    // Offered for the modules; does nothing.
    void UpdateUserStateOfSg(const QString& a, const QString& b);

    static QString RefusedText();

private:
    QString ListText(const QString& field) const;
    bool ListEmpty() const;
    void DeleteSggl(const QString& step);
};
