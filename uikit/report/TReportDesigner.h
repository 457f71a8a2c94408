#pragma once

#include "uikitreport_export.h"

#include "TReportTemplate.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;

// Edits a report template on screen: the bands stacked as on the page, fields dragged to
// move them, the selected field's text, place, size and font edited, a column added from a
// field of the master dataset, and the template saved to its file.
class UIKITREPORT_EXPORT TReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // fields: (dataset name, its field names) offered for new columns.
    TReportDesigner(const TReportTemplate& tmpl, const QString& fileName,
                    const QList<QPair<QString, QStringList>>& fields, QWidget* parent = nullptr);
    ~TReportDesigner() override;

    const TReportTemplate& Template() const { return m_template; }
    // Scale of the canvas: screen pixels per millimetre.
    static constexpr double kScale = 3.0;

    // Adds a column at the right: its title in the page header and the field in the master band.
    void AddColumn(const QString& dataSet, const QString& field);
    bool Save();

private:
    class FieldItem;

    void Rebuild();
    void SelectionChanged();
    void ApplyProperties();
    void FieldMoved(int band, int field, const QPointF& mm);
    double BandTop(int band) const;
    TReportField* Current();

    TReportTemplate m_template;
    QString m_fileName;
    QGraphicsScene* m_scene;
    QGraphicsView* m_view;
    QLineEdit* m_text;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QComboBox* m_align;
    QComboBox* m_field;
    int m_band = -1;
    int m_index = -1;
    bool m_loading = false;
};
