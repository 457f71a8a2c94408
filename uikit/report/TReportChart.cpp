/*
 * Draws one chart field into a page rectangle. The field's category and value column names are
 * looked up in the dataset, a Qt Charts chart is built from every row on each call, and it is
 * rendered through a temporary graphics scene onto the painter. A field whose chart is 'pie' gets
 * a pie with a legend; 'line' with more than one row gets a line with visible points; anything
 * else gets bars, with a category axis and a value axis.
 */
#include "TReportChart.h"

#include "TReportData.h"
#include "TReportTemplate.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

void TReportChart::Paint(QPainter* painter, const QRectF& rect, const TReportField& field,
                         const IReportDataSet* data)
{
    if (!data || rect.isEmpty())
        return;
    const int category = data->FieldIndex(field.chartCategory);
    const int value = data->FieldIndex(field.chartValue);
    // A missing column draws nothing at all rather than an empty chart.
    if (category < 0 || value < 0)
        return;

    // Charts are laid out at screen size and scaled onto the page, so text keeps its size.
    const QSizeF size(480, 480 * rect.height() / rect.width());
    auto* chart = new QChart;
    chart->setTitle(field.text);
    chart->legend()->setVisible(field.chart == QLatin1String("pie"));
    chart->setAnimationOptions(QChart::NoAnimation);
    QStringList categories;
    double maxValue = 0;
    if (field.chart == QLatin1String("pie")) {
        auto* series = new QPieSeries;
        for (int row = 0; row < data->RowCount(); ++row)
            series->append(data->Value(row, category).toString(), data->Value(row, value).toDouble());
        chart->addSeries(series);
    } else {
        QAbstractSeries* series = nullptr;
        // A line needs two points: a period of one row draws its bar instead of nothing.
        if (field.chart == QLatin1String("line") && data->RowCount() > 1) {
            auto* line = new QLineSeries;
            line->setPointsVisible(true);
            for (int row = 0; row < data->RowCount(); ++row) {
                line->append(row, data->Value(row, value).toDouble());
                categories.append(data->Value(row, category).toString());
                maxValue = std::max(maxValue, data->Value(row, value).toDouble());
            }
            series = line;
        } else {
            auto* set = new QBarSet(field.chartValue);
            for (int row = 0; row < data->RowCount(); ++row) {
                *set << data->Value(row, value).toDouble();
                categories.append(data->Value(row, category).toString());
                maxValue = std::max(maxValue, data->Value(row, value).toDouble());
            }
            auto* bars = new QBarSeries;
            bars->append(set);
            series = bars;
        }
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(categories);
        auto* axisY = new QValueAxis;
        // Leaves 10% headroom above the highest value; with no positive value the axis spans 0 to
        // 1, so its range never has zero height.
        axisY->setRange(0, maxValue > 0 ? maxValue * 1.1 : 1);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    QGraphicsScene scene;
    // The scene takes the chart, which owns the series and axes added to it, so all of them are
    // freed when the scene goes out of scope at the end of the call.
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(painter, rect, scene.sceneRect());
}
