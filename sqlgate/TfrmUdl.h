#pragma once

#include "sqlgate_export.h"

// Shows the database dialog; true when it ended with a tested and stored connection.
SQLGATE_EXPORT bool ShowUdl();
