#pragma once

#include "Tfrm_Bzsg.h"
#include "cablecore_export.h"

// The construction order raised on the list row's change record (its ObjId); the dialog's
// caption is the construction type. The change record then waits for the construction (ConstructionApplied).
class CABLECORE_EXPORT Tfrm_YwbgsgSq : public Tfrm_BzsgSq
{
    Q_OBJECT
public:
    explicit Tfrm_YwbgsgSq(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

// Urging of the list row's change construction order (its SGGL_ID).
class CABLECORE_EXPORT Tfrm_BgywSgcb : public TfrmBzsgNote
{
    Q_OBJECT
public:
    explicit Tfrm_BgywSgcb(QWidget* parent = nullptr);
    void Save() override;

private:
    TSQLGenerator* m_required;
};

// Acceptance of the list row's change construction order: the order completes and the change
// record's kind applies its subscriber states.
class CABLECORE_EXPORT Tfrm_BgywSgys : public TfrmBzsgNote
{
    Q_OBJECT
public:
    explicit Tfrm_BgywSgys(QWidget* parent = nullptr);
};
