#pragma once

#include "TEntityManager.h"
#include "TZqDezuApp.h"
#include "TZq_DataEntity_Jb.h"
#include "cablecore_export.h"

#include <QString>

#include <functional>
#include <optional>

// The installation and subscriber modules' action component: registration of a new
// subscriber with the installation fees, its cancellation, legacy subscribers, and the
// installation construction's application, urging and acceptance.
class CABLECORE_EXPORT TZqDezuSfApp : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuSfApp(QObject* owner = nullptr);
    ~TZqDezuSfApp() override;

    // The component a module frame holds (made on first use) over the frame's list.
    static TZqDezuSfApp& Of(QObject* frame, DataSet* list);

    // raAdd registers a new subscriber (DPG) with its fees; raDelete cancels the list's
    // application and removes its registration fee record, items and invoice. Only an
    // application not yet sent to construction (DPG) can be cancelled.
    void UserBzGl(TFormRunAction action);
    // A subscriber connected before the system: active (YX) from the start, no fees.
    void UserDj_Old(TFormRunAction action);
    // Applies for the installation construction of the list's subscriber (order DPG_SG,
    // subscriber DSG); only for a subscriber still at DPG.
    void BzsgSq(TFormRunAction action);
    // Urges the list row's installation order (the order keeps its step); not for an accepted order.
    void BzsgCb(TFormRunAction action);
    // Accepts the list row's installation order (order WC, subscriber YX); not twice.
    void BzsgYs(TFormRunAction action);

    // The fee desk. raAdd collects a maintenance fee.
    void UserWhfGl(TFormRunAction action);
    // raAdd settles the day (refused when it has a settlement); raDelete removes the list's
    // settlement and releases its fee records.
    void WhfRjgl(TFormRunAction action);
    // faAdd issues the invoice of the list's fee record (refused when it has one); faDelete
    // voids the list's invoice (its number stays used) and clears its fee record's KP_FLAG.
    void FpPrnGl(TFormEntityAction action);
    // The import of agency-collected fees.
    void WhfDsgl();

    // The refusal of an installation step in this state, empty when the step may go on.
    // Shared by the toolbar check and the check inside the save's transaction.
    static QString SqRefusal(const QString& userId);
    static QString CbRefusal(const QString& sgglId);
    static QString YsRefusal(const QString& sgglId);

private:
    // The list's current field, empty for an empty list.
    QString ListText(const QString& field) const;
    bool ListEmpty() const;
    // Asks the question; on yes runs `remove` and reopens the list.
    void DeleteAfterQuestion(const QString& question, const std::function<void()>& remove);
    // For a new step: false (after saying why) on an empty list or a refused step.
    bool StepMayStart(TFormRunAction action, const QString& keyField,
                      QString (*refusal)(const QString&)) const;
};
