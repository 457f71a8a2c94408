#pragma once

#include "TZqDezuApp.h"
#include "TZq_DataEntity_Jb.h"
#include "cablecore_export.h"

#include <QString>

#include <functional>

// The service-change module's action component: suspension and its reopening, move,
// transfer, outlet change, disconnection and cancellation of an existing subscriber, and the
// construction orders raised on those changes (application, urging, acceptance).
//
// State rules: only an active subscriber (YX) is suspended, moved, transferred, changed in
// outlets, disconnected or cancelled. A suspension takes effect when its construction is accepted (subscriber
// BT); its reopening returns the subscriber to active when saved with its fee. A move or transfer marks the
// old subscriber at once and the new one waits (SGZ) for its construction to be accepted. Every refusal is
// checked again inside the save's transaction.
class CABLECORE_EXPORT TZqDezuBgyw : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuBgyw(QObject* owner = nullptr);
    ~TZqDezuBgyw() override;

    void UserBtgl(TFormRunAction action);
    // The list row is the suspension record being reopened.
    void UserKtgl(TFormRunAction action);
    void UserQhgl(TFormRunAction action);
    void UserGhgl(TFormRunAction action);
    void UserZjzdgl(TFormRunAction action);
    void UserDxgl(TFormRunAction action);
    void UserXhgl(TFormRunAction action);

    // Raises the construction order `caption` (one of the six change construction types) on
    // the list row's change record (its ObjId).
    void YwbggSq(TFormRunAction action, const QString& caption);
    // Urges or accepts the list row's change construction order (its SGGL_ID).
    void BgywSgcb(TFormRunAction action);
    void BgywSgys(TFormRunAction action);

    // The construction type of a change list's command ("报停管理" → "报停办理施工"); empty for
    // any other command.
    static QString SglxOfCommand(const QString& command);

    // Refusals: the reason why the step may not go on now, empty when it may.
    // A change of the subscriber, which must be active.
    static QString UserRefusal(const QString& userId);
    // The reopening of a suspension record: the subscriber must be suspended and the
    // suspension's construction, if raised, completed.
    static QString KtRefusal(const QString& btktId);
    // A construction application on a change record that has none yet.
    static QString SqRefusal(const QString& sglx, const QString& objId);
    static QString CbRefusal(const QString& sgglId);
    static QString YsRefusal(const QString& sgglId);

private:
    bool ListEmpty() const;
    QString ListText(const QString& field) const;
    // For a step on the list row: false (after saying why) on an empty list or a refusal.
    bool RowMayStart(const std::function<QString()>& check) const;
};
