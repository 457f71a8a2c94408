#pragma once

#include "TBenchReport.h"

#include <QList>

class TEngineTimer;

// The statistics module as the operator waits for it: its opening, and every shipped report
// for the latest month with fees and for that month's year, each to its first page shown and
// to the whole report laid out, beside the engine's time for the same statements; with the
// longest time the window did not answer while a report ran.
QList<TBenchReport::Row> MeasureReports(const TEngineTimer& engine, int runs);
