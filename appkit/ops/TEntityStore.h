#pragma once

#include "IZqDbConnection.h"
#include "TCachedRowsStore.h"
#include "TRecordValues.h"
#include "appkitops_export.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class TZqADOConnection;

// Where an entity's configuration comes from: the caption's section of sys/EntityParams.ini
// (basic-data dialogs, which check duplicates and number from Zq_Db_BhData; business-record
// dialogs, which do neither) or of Config/EntityParams.ini (the entity manager, numbering from
// ZQS_APP_Numbering); the documents of Jb_OleData have their table and key fixed.
enum class TEntityKind { BasicData, BusinessRecord, Manager, OleDocument };

// The configuration of one entity.
struct APPKITOPS_EXPORT TEntityConfig
{
    QString TableName;
    QString KeyField;
    QString DeleteMessage;
    QString NumberFlag;
    QString SameField;

    // Reads the section of the caption into `config` (what it holds, usable or not) and returns
    // why it cannot serve: "对不起，实体参数文件中没有〖caption〗的设置!" when it is missing,
    // "对不起，实体参数〖caption〗的表名、主键或检查字段不正确!" when its names are no plain names;
    // empty when it can.
    static QString ReadChecked(TEntityKind kind, const QString& caption, TEntityConfig& config);
    // The same, raising TRefusal with that text.
    static TEntityConfig Read(TEntityKind kind, const QString& caption);
};

// A record an entity dialog saves, as the dialog gathered it: the table it bound, the columns
// with their typed values and what follows the record. Nothing of it is taken for granted:
// the save checks the table and columns against the entity's configuration.
struct TEntityRecord
{
    TEntityKind kind = TEntityKind::BasicData;
    QString caption;
    QString table;
    bool adding = true;
    // The key drawn when the dialog opened, or the edited row's. A new document of Jb_OleData
    // without one takes its key in the save.
    QVariant key;
    QList<TColumnParam> columns;
    // What the duplicate check of the section looks for.
    QString sameValue;
    // A new record takes the section's automatic number into `numberColumn` (none: the number
    // is taken all the same); basic-data numbers carry the date the dialog opened.
    bool issueNumber = false;
    QString numberColumn;
    QDate numberDate;
    // Detail rows edited in memory and written with the record.
    QList<TCachedRows> details;
    // Further writes of the save (operations given the record's key), in its transaction.
    QList<std::function<void(const QVariant& key)>> followUps;
};

// What a save stored: the record's key and the number it took (empty when none).
struct TEntitySaved
{
    QVariant key;
    QString number;
};

// The writes of the entity dialogs of the three frameworks (basic-data dialogs, business-record
// dialogs and the entity manager) and of the document dialog, beneath their windows: the saved
// record with its checks, deletes, list order and the business log. Table and column names are checked as
// plain names; refusals raise TRefusal, database errors TDbError, and nothing is shown.
class APPKITOPS_EXPORT TEntityStore
{
public:
    TEntityStore() = delete;

    // Raises TRefusal "对不起，已存在〖value〗的资料!" when a row of the table holds the value.
    static void RefuseDuplicate(TZqADOConnection* connection, const QString& table, const QString& field,
                                const QString& value);
    // Saves the record in one transaction (a part of the caller's): the table must be the
    // entity's and every column one of that table's, the duplicate check and the number are made
    // under the transaction's write lock, then the record, its detail rows and the follow-up
    // writes are written; a refusal or error of any of them leaves nothing written. Refusals
    // raise TRefusal, database errors TDbError.
    static TEntitySaved Save(const TEntityRecord& record);
    // Deletes the row of the key, in a transaction of its own (or the caller's).
    static void Delete(TZqADOConnection* connection, const QString& table, const QString& keyField,
                       const QVariant& key);
    // The rows of the keys take the order 1, 2, ... in `xhField`, in one transaction.
    static void Renumber(TZqADOConnection* connection, const QString& table, const QString& xhField,
                         const QString& keyField, const QVariantList& keys);
    // Adds an entry of the business log Jb_YwLog, with its key drawn in the same transaction.
    static void AddYwLog(const QString& ywType, qint64 recordKey, const QString& caption, const QString& note,
                         const QString& operatorName, const QDate& date);
};
