#pragma once

#include "TCableStates.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>

// The network-line jobs (DEZU_YW_WLXLGL): dispatched, then returned (TLineJobState). Refusals are
// TRefusal with the system's message.
namespace TLineJobOps {

struct Job
{
    bool adding = true;
    qint64 id = 0;                                  // the job's key; a new job draws one when 0
    TLineJobState step = TLineJobState::Dispatched; // the dispatch data, or the return
    QString numberFlag;                             // the numbering rule of a new job's number
    // Dispatch
    QString type;
    QString place;
    QString handler;
    QString dispatcher;
    QDate dispatchDate;
    QString dispatchRemark;
    // Return
    QString returnRemark;
    QString returnedBy;
    QDate returnDate;
};

struct Saved
{
    qint64 id = 0;
    QString number; // the number a new job took
};

// Writes the step's data with its required fields and the columns' lengths. A new job is
// dispatched and numbered; the return marks the job returned; changing the dispatch data of a
// returned job keeps it returned.
CABLEOPS_EXPORT Saved Save(const Job& value);

} // namespace TLineJobOps
