#include "TDbDialogPrompts.h"

#include "OtherCopyPlace.h"
#include "TfrmDbCheck.h"
#include "TfrmDbWait.h"
#include "TfrmUdl.h"

#include "MessageSeam.h"

#include <QApplication>

namespace {

TDbDialogPrompts shown;
const bool installedAtLoad = (TDbDialogPrompts::Install(), true);

} // namespace

TDbDialogPrompts::~TDbDialogPrompts()
{
    if (&TDbPrompts::Current() == this)
        TDbPrompts::Install(nullptr);
}

void TDbDialogPrompts::Tell(Level level, const QString& text, const QString& caption)
{
    if (level == Error)
        Msg::Error(text, caption);
    else
        Msg::Warn(text, caption);
}

void TDbDialogPrompts::TellClearOfOtherCopy(Level level, const QString& text, const QString& caption)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Tell(level, text, caption);
        return;
    }
    // A message is centred over its parent: here a window never shown that covers the part of
    // the screen below the other copy's window.
    QWidget below;
    below.setGeometry(BelowOtherCopysWindow(below.screen()));
    Msg::Current().Message(&below, level == Error ? QMessageBox::Critical : QMessageBox::Warning, caption,
                           text, QMessageBox::Ok, QMessageBox::Ok);
}

void TDbDialogPrompts::StatementFailed(const QString& sql)
{
    Msg::Current().Message(nullptr, QMessageBox::Critical, QStringLiteral("SQL语句错误"), sql,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
}

bool TDbDialogPrompts::ChooseConnection(const QString& reason)
{
    return ShowUdl(reason);
}

std::unique_ptr<IDbLockWait> TDbDialogPrompts::LockWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<TfrmDbWait>(text);
}

std::unique_ptr<IDbCheckWait> TDbDialogPrompts::CheckWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<TfrmDbCheck>(text);
}

std::unique_ptr<IDbCheckWait> TDbDialogPrompts::UpgradeWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<TfrmDbCheck>(text, TfrmDbCheck::Upgrading);
}

std::unique_ptr<IDbCheckWait> TDbDialogPrompts::OtherCopyWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<TfrmDbCheck>(text, TfrmDbCheck::WaitingForOther);
}

void TDbDialogPrompts::Install()
{
    TDbPrompts::Install(&shown);
}
