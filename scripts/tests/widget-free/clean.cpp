#include <QString>

// What a core library may need: Qt Core.
QString ProbeCleanText()
{
    return QStringLiteral("clean");
}
