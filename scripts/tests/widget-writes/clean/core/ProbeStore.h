#pragma once

#include <QString>

// An operation beneath the windows.
class ProbeStore
{
public:
    struct Value
    {
        QString name;
        int count = 0;
    };
    static void Save(const Value& value);
};
