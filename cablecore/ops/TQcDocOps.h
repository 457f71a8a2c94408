#pragma once

#include "Money.h"
#include "TCableStates.h"
#include "cableops_export.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The tables and columns of one kind of materials document: stock-in or stock-out.
struct CABLEOPS_EXPORT TQcDocKind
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
    QString remarkField;

    static const TQcDocKind& StockIn();
    static const TQcDocKind& StockOut();
};

// One line of a document as the clerk left it; the figures as typed.
struct TQcLine
{
    qint64 id = 0; // 0: a new line, its key is drawn at the save
    qint64 goodsId = 0;
    QString model; // stock-in: the model as typed on the line
    QString quantity;
    QString price; // stock-in only
    QString remark;
};

struct TQcStockIn
{
    bool adding = true;
    qint64 id = 0; // 0: a new document, its key is drawn at the save
    qint64 supplierId = 0;
    QDate date;
    QString clerk;
    QString remark;
    QList<TQcLine> lines;
};

struct TQcStockOut
{
    bool adding = true;
    qint64 id = 0;
    QString type; // "领料出库" or one of the other stock-out kinds
    QDate date;
    QString destination;
    QString applicant;
    QString department;
    QString remark;
    QList<TQcLine> lines;
};

struct TQcSaved
{
    qint64 id = 0;
    QString number; // the number a new document took
};

struct TQcAudit
{
    qint64 id = 0;
    QString approver;
    QDate date;
    QString opinion;
};

// The materials store's documents: stock-in, requisitions and other stock-out. A document's
// head, its lines and (for a new one) its number are written in one transaction; an audited
// document is refused for edit, delete and a second audit, read from the stored row inside the
// transaction. Refusals are TRefusal with the system's message; database errors pass as
// TDbError with nothing written. Stock figures are left as the goods dialog holds them.
namespace TQcDocOps {

CABLEOPS_EXPORT QString AuditedText();
// The kinds of other stock-out, the first the default.
CABLEOPS_EXPORT QStringList OtherOutTypes();
CABLEOPS_EXPORT QString RequisitionType();

// Why a stock-in line cannot be kept as the line dialog holds it; empty when it can.
CABLEOPS_EXPORT QString StockInLineRefusal(const TQcLine& line);
CABLEOPS_EXPORT TQcSaved SaveStockIn(const TQcStockIn& value);
CABLEOPS_EXPORT TQcSaved SaveStockOut(const TQcStockOut& value);
// Deletes the lines and the head of an open document; false when it is gone already.
CABLEOPS_EXPORT bool Delete(const TQcDocKind& kind, qint64 id);
// Audits an open document with the approver, the date and the opinion.
CABLEOPS_EXPORT void Audit(const TQcDocKind& kind, const TQcAudit& value);
// Why a window may not open the listed document for a change or an audit, as stored now
// (deleted or audited on another workstation); empty when it may.
CABLEOPS_EXPORT QString OpenRefusal(const TQcDocKind& kind, qint64 id);
// The stored state of the document; nothing when there is none.
CABLEOPS_EXPORT std::optional<TQcState> StoredState(const TQcDocKind& kind, qint64 id);

// What the stock-in lines come to (each quantity times its unit price); lines whose figures
// are not numbers count nothing. None when the sum leaves the range of an amount.
CABLEOPS_EXPORT std::optional<Money> LinesAmount(const QList<TQcLine>& lines);

} // namespace TQcDocOps
