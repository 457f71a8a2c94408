#pragma once

#include "MessageSeam.h"
#include "TDbError.h"
#include "TRefusal.h"

#include <QDebug>

#include <exception>
#include <functional>
#include <type_traits>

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

// Runs a save: one business operation, which writes in a transaction of its own and shows
// nothing. Its refusal (TRefusal) or a database error leaves it after its rollback, and only
// then is the warning shown, so that no other workstation waits on a message. True when saved.
// `afterRollback`, when given, runs once a refused or failed save is over and before the warning
// shows; what it gives (what the page shows anew) is told with it.
template <typename F>
bool RunSave(F&& save, QWidget* parent = nullptr, const std::function<QString()>& afterRollback = {})
{
    static_assert(std::is_void_v<std::invoke_result_t<F&>>,
                  "the operation of a save raises TRefusal instead of answering false");
    QString warning;
    try {
        save();
        return true;
    } catch (const TRefusal& refusal) {
        warning = refusal.Message();
    } catch (const TDbError& e) {
        qWarning().noquote() << "save failed:" << e.DriverText() << "|" << e.Statement();
        warning = QStringLiteral("对不起,数据保存失败!\n") + e.ShownText();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e), QStringLiteral("错误"), parent);
        return false;
    }
    if (afterRollback) {
        const QString more = afterRollback();
        if (!more.isEmpty())
            warning += QStringLiteral("\n\n") + more;
    }
    Msg::Warn(warning, QStringLiteral("提示"), parent);
    return false;
}

// Tells the clerk the number a save stored when it is not the one the page showed (another
// workstation took that one meanwhile).
inline void TellStoredNumber(const QString& shown, const QString& stored, QWidget* parent = nullptr)
{
    if (stored.isEmpty() || shown.trimmed().isEmpty() || shown.trimmed() == stored)
        return;
    Msg::Info(QStringLiteral("保存成功。编号〖%1〗已被其他工作站使用，本次保存的编号为〖%2〗。")
                  .arg(shown.trimmed(), stored),
              QStringLiteral("提示"), parent);
}
