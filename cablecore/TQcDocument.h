#pragma once

#include "Money.h"
#include "SqlStatement.h"
#include "cablecore_export.h"

#include <QString>
#include <QVariant>

#include <functional>

class TADOCachedControl;

// The tables and columns of one kind of materials document: stock-in or stock-out.
struct CABLECORE_EXPORT TQcDocKind
{
    QString headTable;
    QString headKey;
    QString numberField;
    QString numberFlag;
    QString detailTable;
    QString detailKey;
    QString detailMaster;
    QString quantityField;
    QString priceField; // empty: the lines carry no price

    static const TQcDocKind& StockIn();
    static const TQcDocKind& StockOut();
};

// The writes of the materials store's documents. A document's head, its lines and its number
// go in one transaction (the number drawn under the rule's lock at the save), a delete removes
// lines and head in one transaction, and an audited document is refused for edit, delete and a
// second audit, checked against the stored row under the write lock. Refusals are shown to the
// operator and give false; database errors pass to the caller with nothing written.
class CABLECORE_EXPORT TQcDocument
{
public:
    TQcDocument() = delete;

    // Builds the head's statement once the number is known (empty when editing).
    using HeadStatement = std::function<SqlStatement(const QString& number)>;

    static QString AuditedText();

    // The first refusal of the lines: none, a line without goods, a quantity or price that is
    // not a positive number; empty when they can be saved.
    static QString CheckLines(const TQcDocKind& kind, TADOCachedControl& lines);
    // The amount of stock-in lines: each line's quantity times its unit price, in fen.
    static Money LinesAmount(TADOCachedControl& lines);
    // Saves a new document (with its number) or an edited one (while it is open), with the
    // cached line changes.
    static bool Save(const TQcDocKind& kind, bool adding, const QVariant& key, TADOCachedControl& lines,
                     const HeadStatement& head);
    // Deletes the lines and the head of an open document; false when refused or gone.
    static bool Delete(const TQcDocKind& kind, const QVariant& key);
    // Audits an open document with the approver, date (yyyy-MM-dd) and opinion.
    static bool Audit(const TQcDocKind& kind, const QVariant& key, const QString& approver,
                      const QString& date, const QString& opinion);
    // The stored state of the document: 0 open, 1 audited, -1 when there is none.
    static int StoredState(const TQcDocKind& kind, const QVariant& key);
    // Whether the purchase application is approved as stored now.
    static bool PlanApproved(const QVariant& planId);

    // Why the goods item or supplier cannot be deleted; empty when nothing refers to it.
    static QString GoodsInUse(const QVariant& goodsId);
    static QString SupplierInUse(const QVariant& supplierId);

    // The statements of the history windows, with the goods or supplier key as their parameter.
    static SqlStatement GoodsInHistory(const QVariant& goodsId);
    static SqlStatement GoodsOutHistory(const QVariant& goodsId);
    static SqlStatement SupplierInHistory(const QVariant& supplierId);

    // A whole number above zero.
    static bool PositiveCount(const QVariant& value);
    // A number above zero.
    static bool PositiveAmount(const QVariant& value);
};
