/*
 * Holds a report template as a page size, a master dataset, a group field and an ordered list of
 * bands, and converts it to and from a JSON document. Load and Save wrap FromJson and ToJson with
 * file handling and error messages. FromJson rebuilds the bands through EnsureBand, so bands end
 * up in enum order whatever order the file lists them in.
 */
#include "TReportTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

// The array is in enum order; FromJson searches it to turn a band name back into its type.
constexpr std::array kBandTypes = {TBandType::ReportTitle, TBandType::PageHeader,  TBandType::GroupHeader,
                                   TBandType::MasterData,  TBandType::GroupFooter, TBandType::Summary,
                                   TBandType::PageFooter};

const QString kFormat = QStringLiteral("opsdesk-report");

// Keys that hold their default (not bold, left aligned, no frame, no format) are left out, and the
// chart keys are written only for a chart field.
QJsonObject fieldToJson(const TReportField& f)
{
    QJsonObject o{
        {"x", f.rect.x()}, {"y", f.rect.y()}, {"width", f.rect.width()}, {"height", f.rect.height()}};
    if (f.IsChart()) {
        o.insert("chart", f.chart);
        o.insert("dataset", f.chartDataSet);
        o.insert("category", f.chartCategory);
        o.insert("value", f.chartValue);
    }
    o.insert("text", f.text);
    o.insert("size", f.fontSize);
    if (f.bold)
        o.insert("bold", true);
    if (f.align != QLatin1String("left"))
        o.insert("align", f.align);
    if (f.frame)
        o.insert("frame", true);
    if (!f.format.isEmpty())
        o.insert("format", f.format);
    return o;
}

TReportField fieldFromJson(const QJsonObject& o)
{
    TReportField f;
    // A missing width or height reads as 40 and 5 mm, and missing chart keys read as empty, so
    // such a field is then no chart.
    f.rect = QRectF(o.value("x").toDouble(), o.value("y").toDouble(), o.value("width").toDouble(40),
                    o.value("height").toDouble(5));
    f.text = o.value("text").toString();
    f.fontSize = o.value("size").toDouble(9);
    f.bold = o.value("bold").toBool();
    f.align = o.value("align").toString(QStringLiteral("left"));
    f.frame = o.value("frame").toBool();
    f.format = o.value("format").toString();
    f.chart = o.value("chart").toString();
    f.chartDataSet = o.value("dataset").toString();
    f.chartCategory = o.value("category").toString();
    f.chartValue = o.value("value").toString();
    return f;
}

} // namespace

const TReportBand* TReportTemplate::Band(TBandType type) const
{
    for (const TReportBand& band : bands) {
        if (band.type == type)
            return &band;
    }
    return nullptr;
}

TReportBand* TReportTemplate::Band(TBandType type)
{
    // The non-const overload reuses the const search and casts the result back, since the band
    // belongs to this non-const template.
    return const_cast<TReportBand*>(std::as_const(*this).Band(type));
}

TReportBand& TReportTemplate::EnsureBand(TBandType type)
{
    if (TReportBand* band = Band(type))
        return *band;
    // The new band goes in before the first band of a later type, so a sorted list stays sorted:
    // with ReportTitle and MasterData present, PageHeader goes in at index 1.
    auto at =
        std::find_if(bands.begin(), bands.end(), [type](const TReportBand& b) { return b.type > type; });
    TReportBand band;
    band.type = type;
    return *bands.insert(at, band);
}

QString TReportTemplate::BandName(TBandType type)
{
    // The array is indexed by the enum value, so its entries must stay in enum order; the same
    // holds for the captions below.
    static const char* names[] = {"reportTitle", "pageHeader", "groupHeader", "masterData",
                                  "groupFooter", "summary",    "pageFooter"};
    return QString::fromLatin1(names[int(type)]);
}

QString TReportTemplate::BandCaption(TBandType type)
{
    static const char* captions[] = {"报表标题", "页眉", "分组头", "主数据", "分组尾", "报表合计", "页脚"};
    return QString::fromUtf8(captions[int(type)]);
}

bool TReportTemplate::Load(const QString& fileName, QString* error)
{
    QFile file(fileName);
    // A missing file, an unreadable file and a malformed file each get their own message.
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("报表模板文件不存在：%1").arg(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("报表模板文件无法读取：%1（%2）").arg(fileName, file.errorString());
        return false;
    }
    QString why;
    if (!FromJson(file.readAll(), &why)) {
        if (error)
            *error = QStringLiteral("报表模板文件格式不正确：%1（%2）").arg(fileName, why);
        return false;
    }
    return true;
}

bool TReportTemplate::Save(const QString& fileName, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed write
    // leaves any existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToJson()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("报表模板文件无法保存：%1（%2）").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QByteArray TReportTemplate::ToJson() const
{
    QJsonArray bandArray;
    for (const TReportBand& band : bands) {
        QJsonArray fields;
        for (const TReportField& f : band.fields)
            fields.append(fieldToJson(f));
        bandArray.append(
            QJsonObject{{"band", BandName(band.type)}, {"height", band.height}, {"fields", fields}});
    }
    QJsonObject root{{"format", kFormat},
                     {"version", 1},
                     {"page", QJsonObject{{"width", pageWidth}, {"height", pageHeight}, {"margin", margin}}},
                     {"master", master},
                     {"groupBy", groupBy},
                     {"bands", bandArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TReportTemplate::FromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = doc.object();
    // A null document gives an empty root object, which would also fail the format check; the
    // parse error is reported for it instead.
    if (doc.isNull() || root.value("format").toString() != kFormat) {
        if (error)
            *error = doc.isNull() ? parseError.errorString() : QStringLiteral("不是本系统的报表模板");
        return false;
    }
    const QJsonObject page = root.value("page").toObject();
    // Missing page values fall back to A4 portrait, 210 by 297 mm, with a 10 mm margin.
    pageWidth = page.value("width").toDouble(210);
    pageHeight = page.value("height").toDouble(297);
    margin = page.value("margin").toDouble(10);
    master = root.value("master").toString();
    groupBy = root.value("groupBy").toString();
    bands.clear();
    for (const QJsonValue& value : root.value("bands").toArray()) {
        const QJsonObject o = value.toObject();
        const QString name = o.value("band").toString();
        auto type = std::find_if(kBandTypes.begin(), kBandTypes.end(),
                                 [&name](TBandType t) { return BandName(t) == name; });
        // bands was cleared above, so if Band finds the type here, the file names that band twice.
        if (type == kBandTypes.end() || Band(*type)) {
            if (error)
                *error = QStringLiteral("未知或重复的区域：%1").arg(name);
            return false;
        }
        TReportBand& band = EnsureBand(*type);
        // A band without a height gets 6 mm, the same as a default TReportBand.
        band.height = o.value("height").toDouble(6);
        for (const QJsonValue& f : o.value("fields").toArray())
            band.fields.append(fieldFromJson(f.toObject()));
    }
    return true;
}
