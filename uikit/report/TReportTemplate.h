#pragma once

#include "uikitreport_export.h"

#include <QList>
#include <QRectF>
#include <QString>

// The bands of a report, in the order they stand in a template and in the designer.
enum class TBandType { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, Summary, PageFooter };

// A text field (or a chart) placed on a band. Positions and sizes are millimetres from the
// band's top left corner.
struct UIKITREPORT_EXPORT TReportField
{
    QRectF rect;
    // Text with expressions in square brackets: [ds.FIELD], [SUM(ds.FIELD)], [COUNT()],
    // [PAGE#], [TOTALPAGES#], [DATE], [ZqCs.TITLE].
    QString text;
    double fontSize = 9;
    bool bold = false;
    QString align = QStringLiteral("left"); // left, center, right
    bool frame = false;
    QString format; // empty, "money" (two decimals) or "integer"
    // Set for a chart: "bar", "line" or "pie", drawn from every row of chartDataSet.
    QString chart;
    QString chartDataSet;
    QString chartCategory;
    QString chartValue;

    bool IsChart() const { return !chart.isEmpty(); }
};

struct UIKITREPORT_EXPORT TReportBand
{
    TBandType type = TBandType::MasterData;
    double height = 6; // millimetres
    QList<TReportField> fields;
};

// A report template in our own JSON format (documented in uikit/report/REPORTS.md): the page, the
// master dataset and its group field, and the bands with their fields.
class UIKITREPORT_EXPORT TReportTemplate
{
public:
    double pageWidth = 210; // millimetres
    double pageHeight = 297;
    double margin = 10;
    QString master;  // dataset whose rows repeat the master-data band
    QString groupBy; // field of the master dataset; empty: no group bands
    QList<TReportBand> bands;

    const TReportBand* Band(TBandType type) const;
    TReportBand* Band(TBandType type);
    // The band of that type, added in template order when missing.
    TReportBand& EnsureBand(TBandType type);

    static QString BandName(TBandType type);
    static QString BandCaption(TBandType type);

    // False with a message when the file is missing or is no template.
    bool Load(const QString& fileName, QString* error = nullptr);
    bool Save(const QString& fileName, QString* error = nullptr) const;
    QByteArray ToJson() const;
    bool FromJson(const QByteArray& json, QString* error = nullptr);
};
