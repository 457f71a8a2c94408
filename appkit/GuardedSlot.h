#pragma once

#include "MessageSeam.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

#include <QDebug>

#include <exception>

// The text an operator is shown for an error: a database error's own message, or why the
// database could not be used (the statement stays in the log).
inline QString ErrorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const TDbError*>(&e))
        return db->ShownText();
    return QString::fromUtf8(e.what());
}

// Runs a slot's work; an error is shown to the operator instead of leaving Qt's event loop.
template <typename F> void GuardedSlot(F&& work, QWidget* parent = nullptr)
{
    try {
        work();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e), QStringLiteral("错误"), parent);
    }
}

// Runs the writes of a save in one transaction: a business operation's refusal is shown as the
// warning it carries, a database error as the failed save, and nothing is written then. The
// writes give false when they have said why themselves. True when committed.
template <typename F> bool RunSave(F&& writes, QWidget* parent = nullptr)
{
    try {
        TDbTransaction transaction;
        if (!writes()) {
            transaction.Rollback();
            return false;
        }
        transaction.Commit();
        return true;
    } catch (const TRefusal& refusal) {
        Msg::Warn(refusal.Message(), QStringLiteral("提示"), parent);
    } catch (const TDbError& e) {
        qWarning().noquote() << "save failed:" << e.DriverText() << "|" << e.Statement();
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.ShownText(), QStringLiteral("提示"), parent);
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e), QStringLiteral("错误"), parent);
    }
    return false;
}
