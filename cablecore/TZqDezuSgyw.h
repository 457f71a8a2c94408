#pragma once

#include "TZqDezuApp.h"
#include "TZq_DataEntity_Jb.h"
#include "TZqForm.h"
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

    // Whether the step may be taken on an order in the state: at the step's own state or the
    // one before it.
    static bool StepAllowed(int orderState, int step);
    // The step's effect on what the order is for, run inside the caller's transaction before
    // the order is written: an installation order moves its subscriber (-1, 0, 1) unless the
    // subscriber is active or beyond already; the acceptance of a change order completes the
    // change record and its subscribers. The order's state is checked again here; the refusal
    // text, empty when the step went through.
    static QString ApplyOrderStep(const QString& sgglId, int step);
    // Moves the subscriber of an installation order to the state; a subscriber already active
    // or beyond keeps its state. Made active, its installed outlets take effect. An order of
    // another type changes nothing.
    static void SetInstallUserState(const QString& sgglId, int userState);
    // Deletes the order in its own transaction after checking its state again. An installation
    // order gives its subscriber back the state from which the construction can be applied
    // for anew; an order of a service change is refused. The refusal text, empty when deleted.
    static QString DeleteOrder(const QString& sgglId, int step);

    static QString RefusedText();

private:
    QString ListText(const QString& field) const;
    bool ListEmpty() const;
    void DeleteSggl(const QString& step);
};
