#pragma once

#include "sqlgatedialogs_export.h"

#include "TDbPrompts.h"

#include <QDialog>

class QLabel;

// Shown at once while the database is held by another program: says so and lets the
// operator give up instead of waiting on nothing.
class SQLGATEDIALOGS_EXPORT TfrmDbWait : public QDialog, public IDbLockWait
{
    Q_OBJECT
public:
    TfrmDbWait(const QString& text, QWidget* parent = nullptr);

    // Shows the window and keeps it answering for `ms`; false once "取消" was pressed.
    bool Pause(int ms) override;
    bool Cancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    bool m_cancelled = false;
};
