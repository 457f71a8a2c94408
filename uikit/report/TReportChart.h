#pragma once

#include "uikitreport_export.h"

#include <QRectF>

class IReportDataSet;
class QPainter;
struct TReportField;

// Draws a chart field of a report through Qt Charts: one bar, point or slice per row of the
// field's dataset, labelled by its category field and sized by its value field.
class UIKITREPORT_EXPORT TReportChart
{
public:
    TReportChart() = delete;

    static void Paint(QPainter* painter, const QRectF& rect, const TReportField& field,
                      const IReportDataSet* data);
};
