#pragma once

#include "appkit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TDBAction;

// Public flags and parameters: named values of Zq_Db_PuFlag by group and name, the same for
// every workstation. A flag read before it exists is created with its group's default.
class APPKIT_EXPORT TZqPuFlag : public QObject
{
    Q_OBJECT
public:
    static inline const QString AccountGroup = QStringLiteral("帐套用户资料");
    static inline const QString ParameterGroup = QStringLiteral("参数设置内容");
    static inline const QString OptionGroup = QStringLiteral("选项参数设置");

    explicit TZqPuFlag(QObject* owner = nullptr);
    ~TZqPuFlag() override;

    // The connection of the flag windows; CurDBAction when none is set.
    TDBAction* Connection() const;
    void SetConnection(TDBAction* connection);

    // The flag's value; a missing flag is created with its default. A failing lookup counts as
    // missing; a failing insert still gives the default.
    QString GetFlagValue(const QString& group, const QString& flag);
    // Inserts the flag with its default and returns the default.
    QString AddNewParameter(const QString& group, const QString& flag);
    // Sets the value of the flag's rows; false when the statement failed (after its message).
    bool UpdateFlagValue(const QString& group, const QString& flag, const QString& value);
    // "未设置" for the account-set group (blanks ignored), "1" for every other group.
    static QString DefaultValue(const QString& group);

    // The flag manager, modally.
    void ManageTool(QWidget* parent = nullptr);
    // The parameter dialog, modally.
    void SetParameterTool(QWidget* parent = nullptr);

private:
    QPointer<TDBAction> m_connection;
};
