#pragma once

#include "TBenchReport.h"

class TEngineTimer;

// The month's fee-income statistics report as the statistics module runs it: its statements,
// the layout and the first page painted into the preview, set beside the engine's time for the
// same statements. The month is the latest one with fees in the database.
TBenchReport::Row MeasureFeeIncomeReport(const TEngineTimer& engine, int runs);
