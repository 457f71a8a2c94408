#pragma once

#include "appkitops_export.h"

#include <QString>

class IZqDbConnection;

// A predefined phrase of ZQS_APP_CommonWord.
struct TCommonWordRecord
{
    qint64 Key = 0; // 0 when adding
    QString Type;
    QString Word;
    int Order = 1;
};

// The writes of the phrase manager. A refusal is raised as TRefusal and writes nothing.
class APPKITOPS_EXPORT TCommonWords
{
public:
    TCommonWords() = delete;

    static constexpr int kLongest = 250;
    static constexpr int kTopOrder = 1000;

    // Adds or updates the phrase; its key. An empty phrase is allowed.
    static qint64 Save(IZqDbConnection* db, const TCommonWordRecord& phrase);
    static void Delete(IZqDbConnection* db, qint64 key);
};
