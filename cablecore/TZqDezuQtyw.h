#pragma once

#include "TQtywRecords.h"
#include "TZqDezuApp.h"
#include "TZq_DataEntity_Jb.h"
#include "cablecore_export.h"

#include <QString>

// The action component of the other-business and approvals modules: the records of discounts,
// prepayments, special fees, network inspections and refunds, and their approval.
class CABLECORE_EXPORT TZqDezuQtyw : public TZqDezuApp
{
    Q_OBJECT
public:
    explicit TZqDezuQtyw(QObject* owner = nullptr);
    ~TZqDezuQtyw() override;

    // Add, edit or delete through the record's dialog; an approved record is not edited or
    // deleted (a message says why).
    void YhuiGl(TFormRunAction action);
    void YskGl(TFormRunAction action);
    void TzfGl(TFormRunAction action);
    void WlxcGl(TFormRunAction action);
    void TkGl(TFormRunAction action);

    // The approval of the list's current record: the approval dialog, and with the approval
    // in one transaction the record approved and, for a prepayment or refund, the
    // subscriber's balance. `table` and `keyColumn` name one of the approved record tables.
    void Sh_App(const QString& spObj, const QString& table, const QString& keyColumn);
    void Sh_Yhui();
    void Sh_Ysk();
    void Sh_Tzf();
    void Sh_Tk();
    // Offered; does nothing.
    void NjGl(TFormRunAction action);

private:
    void RecordAction(TQtywRecords::Kind kind, TFormRunAction action);
    void Approve(TQtywRecords::Kind kind);
    bool ListEmpty() const;
};
