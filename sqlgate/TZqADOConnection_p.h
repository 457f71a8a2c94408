#pragma once

// Shared by the files that define TZqADOConnection's members; not for other callers.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace ZqConnection {

// While the database is opened: how long one try waits for a lock, and the pause between tries.
constexpr int kProbeTimeoutMs = 100;
constexpr int kProbeRetryMs = 300;
// How long the close waits for a cancelled read or check to let go of the file (they stop at once).
constexpr int kLetGoMs = 2000;

inline const QString kJetMessage = QStringLiteral("本系统在此平台上不能使用 Access（Jet）数据库，"
                                                  "请改用内置数据库或 SQL Server。");

} // namespace ZqConnection
