#pragma once

#include "datakit_export.h"

class DataSet;
class QLabel;

// The count label of a list: "共〖n〗" when the count is known, and "共〖n〗（已变动）" once the list's
// count in the database changed while it was paused (the rows shown stay as they were read, each
// once); the mark stays until the list is opened again or closed.
class DATAKIT_EXPORT TListCountLabel
{
public:
    TListCountLabel() = delete;

    static void Follow(QLabel& label, DataSet& list);
};
