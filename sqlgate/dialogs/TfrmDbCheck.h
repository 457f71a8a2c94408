#pragma once

#include "sqlgatedialogs_export.h"

#include "TDbPrompts.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// Shown while the database file is checked, or brought to the program's schema: says what is
// done to which file, shows how far it has come and lets the operator give up. A copy that waits
// for another copy's check or upgrade says so, with no share of its own, placed below the window
// of that copy (which shows how far it is) instead of over it.
class SQLGATEDIALOGS_EXPORT TfrmDbCheck : public QDialog, public IDbCheckWait
{
    Q_OBJECT
public:
    enum Work { Checking, Upgrading, WaitingForOther };

    explicit TfrmDbCheck(const QString& text, Work work = Checking, QWidget* parent = nullptr);

    bool Pause(int ms, int percent) override;
    void SetText(const QString& text) override;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label;
    QProgressBar* m_progress;
    Work m_work;
    bool m_cancelled = false;
};
