/*
 * A dialog that edits its own copy of a report template. Each band is drawn as a caption strip
 * followed by its area, stacked top to bottom, and each field as a movable item. Rebuild redraws
 * the scene from the template after every structural edit. The selected field is kept as band and
 * field indices in m_band and m_index: SelectionChanged copies its properties into the side form,
 * and ApplyProperties writes form edits back. Dragging reports new positions in millimetres
 * through FieldMoved. m_loading stops these paths from triggering one another, and Save writes the
 * template to the file given at construction.
 */
#include "TReportDesigner.h"

#include "MessageSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kCaption = 5.0; // millimetres of the band's caption strip

} // namespace

// A field on the canvas: dragging it moves the field within its band.
class TReportDesigner::FieldItem : public QGraphicsRectItem
{
public:
    // Only the rect's size shapes the item; the caller places it with setPos, so the item's local
    // origin is the field's top-left corner.
    FieldItem(TReportDesigner* owner, int band, int field, const QRectF& rect, const QString& text)
        : QGraphicsRectItem(QRectF(QPointF(0, 0), rect.size())), m_owner(owner), m_band(band), m_field(field)
    {
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
        setBrush(QColor(255, 255, 224));
        auto* label = new QGraphicsSimpleTextItem(text, this);
        QFont font = label->font();
        // The font size is given in scene pixels and scaled by kScale like the geometry.
        font.setPixelSize(int(3.2 * kScale));
        label->setFont(font);
        label->setPos(2, (rect.height() - label->boundingRect().height()) / 2);
        setFlag(ItemClipsChildrenToShape);
        // The band and field indices stored on the item let SelectionChanged find the field from
        // the scene's selection.
        setData(0, band);
        setData(1, field);
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // A proposed move is clamped: x never below 0, and y between the band's top and the place
        // where the field's bottom meets the band's bottom; a field taller than its band is pinned
        // at the top.
        if (change == ItemPositionChange && scene()) {
            // Keep the field inside its band.
            QPointF p = value.toPointF();
            const double top = m_owner->BandTop(m_band) * kScale;
            const double bandHeight = m_owner->m_template.bands[m_band].height * kScale;
            p.setX(std::max(0.0, p.x()));
            p.setY(std::clamp(p.y(), top, std::max(top, top + bandHeight - rect().height())));
            return p;
        }
        // After a move, scene pixels are turned back into millimetres relative to the band's top.
        if (change == ItemPositionHasChanged && scene()) {
            const QPointF p = value.toPointF();
            m_owner->FieldMoved(m_band, m_field,
                                QPointF(p.x() / kScale, p.y() / kScale - m_owner->BandTop(m_band)));
        }
        return QGraphicsRectItem::itemChange(change, value);
    }

private:
    TReportDesigner* m_owner;
    int m_band;
    int m_field;
};

TReportDesigner::TReportDesigner(const TReportTemplate& tmpl, const QString& fileName,
                                 const QList<QPair<QString, QStringList>>& fields, QWidget* parent)
    : QDialog(parent), m_template(tmpl), m_fileName(fileName)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    // The report's name (its template's file name without folder and suffix), not the path.
    const QString report = QFileInfo(fileName).completeBaseName();
    // Example: a file name 'reports/daily.sum.xml' puts 'daily.sum' in the title.
    setWindowTitle(report.isEmpty() ? QStringLiteral("报表设计")
                                    : QStringLiteral("报表设计 - %1").arg(report));
    resize(1000, 680);
    auto* layout = new QHBoxLayout(this);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene);
    m_view->setObjectName(QStringLiteral("dsCanvas"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_view, 1);

    auto* side = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("edText"));
    m_text->setToolTip(
        QStringLiteral("文字与表达式：[数据集.字段] [SUM(数据集.字段)] [COUNT()] [PAGE#] [TOTALPAGES#]"));
    form->addRow(QStringLiteral("文本："), m_text);
    // Each spin box holds millimetres with one decimal, up to the given maximum, and is added to
    // the form with its label.
    auto spin = [&](const char* name, const QString& label, double max) {
        auto* s = new QDoubleSpinBox;
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
        form->addRow(label, s);
        return s;
    };
    m_x = spin("edX", QStringLiteral("左："), 2000);
    m_y = spin("edY", QStringLiteral("上："), 2000);
    m_w = spin("edW", QStringLiteral("宽："), 2000);
    m_h = spin("edH", QStringLiteral("高："), 2000);
    m_size = new QDoubleSpinBox;
    m_size->setObjectName(QStringLiteral("edFontSize"));
    m_size->setRange(4, 72);
    form->addRow(QStringLiteral("字号："), m_size);
    m_bold = new QCheckBox(QStringLiteral("粗体"));
    m_bold->setObjectName(QStringLiteral("cbBold"));
    form->addRow(QString(), m_bold);
    m_align = new QComboBox;
    m_align->setObjectName(QStringLiteral("cbAlign"));
    m_align->addItem(QStringLiteral("左对齐"), QStringLiteral("left"));
    m_align->addItem(QStringLiteral("居中"), QStringLiteral("center"));
    m_align->addItem(QStringLiteral("右对齐"), QStringLiteral("right"));
    form->addRow(QStringLiteral("对齐："), m_align);
    side->addLayout(form);

    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("cbField"));
    for (const auto& dataSet : fields) {
        for (const QString& field : dataSet.second)
            m_field->addItem(dataSet.first + QLatin1Char('.') + field, QStringList{dataSet.first, field});
    }
    side->addWidget(new QLabel(QStringLiteral("数据字段：")));
    side->addWidget(m_field);
    auto* add = new QPushButton(QStringLiteral("添加列"));
    add->setObjectName(QStringLiteral("btnAddColumn"));
    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList pick = m_field->currentData().toStringList();
        if (pick.size() == 2)
            AddColumn(pick[0], pick[1]);
    });
    side->addWidget(add);
    auto* remove = new QPushButton(QStringLiteral("删除字段"));
    remove->setObjectName(QStringLiteral("btnDeleteField"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!Current())
            return;
        // The selection indices are cleared before rebuilding, so no item is selected afterwards.
        m_template.bands[m_band].fields.removeAt(m_index);
        m_band = m_index = -1;
        Rebuild();
    });
    side->addWidget(remove);
    side->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("btnSave"));
    connect(save, &QPushButton::clicked, this, &TReportDesigner::Save);
    side->addWidget(save);
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(close);
    layout->addLayout(side);
    // Enter in a property box ends the typing; it must not press a button.
    for (QPushButton* button : {add, remove, save, close})
        button->setAutoDefault(false);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &TReportDesigner::SelectionChanged);
    connect(m_text, &QLineEdit::textEdited, this, &TReportDesigner::ApplyProperties);
    for (QDoubleSpinBox* s : {m_x, m_y, m_w, m_h, m_size})
        connect(s, &QDoubleSpinBox::valueChanged, this, &TReportDesigner::ApplyProperties);
    connect(m_bold, &QCheckBox::toggled, this, &TReportDesigner::ApplyProperties);
    connect(m_align, &QComboBox::currentIndexChanged, this, &TReportDesigner::ApplyProperties);
    // Rebuild runs only after every signal is connected; its final SelectionChanged starts the
    // form disabled with nothing selected.
    Rebuild();
}

// The scene's items report their deselection while the scene goes; this object is half gone by then.
TReportDesigner::~TReportDesigner()
{
    // Deleting the scene here, instead of leaving it to child deletion, makes it go while the
    // members its items reach are still alive.
    m_scene->disconnect(this);
    delete m_scene;
}

double TReportDesigner::BandTop(int band) const
{
    // Each earlier band adds its caption and its height, and the last kCaption skips this band's
    // own caption: heights 20 and 30 put band 2's top at 5 + 20 + 5 + 30 + 5 = 65 mm.
    double top = 0;
    for (int i = 0; i < band; ++i)
        top += kCaption + m_template.bands[i].height;
    return top + kCaption;
}

TReportField* TReportDesigner::Current()
{
    // Null when nothing is selected or the indices no longer fit the template.
    if (m_band < 0 || m_band >= m_template.bands.size() || m_index < 0 ||
        m_index >= m_template.bands[m_band].fields.size())
        return nullptr;
    return &m_template.bands[m_band].fields[m_index];
}

void TReportDesigner::Rebuild()
{
    // While m_loading is set, selection changes caused by clearing and reselecting items are
    // ignored; SelectionChanged then runs once at the end.
    m_loading = true;
    m_scene->clear();
    // The canvas is as wide as the printable page, the page width less both margins, in scene
    // units.
    const double width = (m_template.pageWidth - 2 * m_template.margin) * kScale;
    for (int b = 0; b < m_template.bands.size(); ++b) {
        const TReportBand& band = m_template.bands[b];
        const double top = BandTop(b) * kScale;
        m_scene->addRect(0, top - kCaption * kScale, width, kCaption * kScale, QPen(Qt::NoPen),
                         QColor(200, 215, 235));
        auto* caption = m_scene->addSimpleText(TReportTemplate::BandCaption(band.type));
        caption->setPos(4, top - kCaption * kScale + 1);
        m_scene->addRect(0, top, width, band.height * kScale, QPen(Qt::lightGray), Qt::white);
        for (int f = 0; f < band.fields.size(); ++f) {
            const TReportField& field = band.fields[f];
            const QRectF rect(field.rect.topLeft() * kScale, field.rect.size() * kScale);
            auto* item = new FieldItem(
                this, b, f, rect, field.IsChart() ? QStringLiteral("图表：%1").arg(field.text) : field.text);
            m_scene->addItem(item);
            item->setPos(rect.x(), top + rect.y());
            // Reselects the field that was selected before the rebuild.
            if (b == m_band && f == m_index)
                item->setSelected(true);
        }
    }
    // Leaves 20 units of room past the items on the right and bottom.
    m_scene->setSceneRect(m_scene->itemsBoundingRect().adjusted(0, 0, 20, 20));
    m_loading = false;
    SelectionChanged();
}

void TReportDesigner::SelectionChanged()
{
    if (m_loading)
        return;
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    // When several items are selected, only the first one is edited.
    m_band = selected.isEmpty() ? -1 : selected.first()->data(0).toInt();
    m_index = selected.isEmpty() ? -1 : selected.first()->data(1).toInt();
    const TReportField* field = Current();
    // Setting the form's values emits their change signals; m_loading keeps ApplyProperties from
    // writing them back.
    m_loading = true;
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_x, m_y, m_w, m_h, m_size, m_bold, m_align})
        w->setEnabled(field != nullptr);
    if (field) {
        m_text->setText(field->text);
        m_x->setValue(field->rect.x());
        m_y->setValue(field->rect.y());
        m_w->setValue(field->rect.width());
        m_h->setValue(field->rect.height());
        m_size->setValue(field->fontSize);
        m_bold->setChecked(field->bold);
        // An align value not in the list falls back to the first entry.
        m_align->setCurrentIndex(std::max(0, m_align->findData(field->align)));
    }
    m_loading = false;
}

void TReportDesigner::ApplyProperties()
{
    TReportField* field = Current();
    if (m_loading || !field)
        return;
    field->text = m_text->text();
    field->rect =
        QRectF(m_x->value(), m_y->value(), std::max(1.0, m_w->value()), std::max(1.0, m_h->value()));
    field->fontSize = m_size->value();
    field->bold = m_bold->isChecked();
    field->align = m_align->currentData().toString();
    // Rebuilding while the text is typed would take the focus away; it runs once typing rests.
    QMetaObject::invokeMethod(
        this, [this] { Rebuild(); }, Qt::QueuedConnection);
}

void TReportDesigner::FieldMoved(int band, int field, const QPointF& mm)
{
    // Ignores moves reported while Rebuild places items, and indices that no longer fit the
    // template.
    if (m_loading || band >= m_template.bands.size() || field >= m_template.bands[band].fields.size())
        return;
    QRectF& rect = m_template.bands[band].fields[field].rect;
    // Rounds to 0.1 mm: 12.34 becomes 12.3.
    rect.moveTopLeft(QPointF(std::round(mm.x() * 10) / 10, std::round(mm.y() * 10) / 10));
    if (band == m_band && field == m_index) {
        // The guard keeps the spin boxes' valueChanged from reaching ApplyProperties, which would
        // queue a rebuild in the middle of a drag.
        m_loading = true;
        m_x->setValue(rect.x());
        m_y->setValue(rect.y());
        m_loading = false;
    }
}

void TReportDesigner::AddColumn(const QString& dataSet, const QString& field)
{
    TReportBand& header = m_template.EnsureBand(TBandType::PageHeader);
    TReportBand& data = m_template.EnsureBand(TBandType::MasterData);
    // The new column goes right of the rightmost field in either band and copies its width; with
    // no fields it starts at 0 and is 25 mm wide.
    double right = 0;
    double width = 25;
    for (const TReportBand* band : {&header, &data}) {
        for (const TReportField& f : band->fields) {
            if (f.rect.right() > right) {
                right = f.rect.right();
                width = f.rect.width();
            }
        }
    }
    TReportField title;
    // The title sits in the bottom 7 mm of the header band, or at its top when the header is
    // shorter than that.
    title.rect = QRectF(right, std::max(0.0, header.height - 7), width, 7);
    title.text = field;
    title.bold = true;
    title.frame = true;
    title.align = QStringLiteral("center");
    header.fields.append(title);
    TReportField value;
    // The value field fills the data band's full height.
    value.rect = QRectF(right, 0, width, data.height);
    value.text = QStringLiteral("[%1.%2]").arg(dataSet, field);
    value.frame = true;
    data.fields.append(value);
    // Selects the new title: the page header's position among the bands becomes the band index.
    m_band = int(std::find_if(m_template.bands.begin(), m_template.bands.end(),
                              [](const TReportBand& b) { return b.type == TBandType::PageHeader; }) -
                 m_template.bands.begin());
    m_index = int(header.fields.size()) - 1;
    Rebuild();
}

bool TReportDesigner::Save()
{
    QString error;
    // On failure the error text is shown and false is returned.
    if (!m_template.Save(m_fileName, &error)) {
        Msg::Error(error, QStringLiteral("错误"), this);
        return false;
    }
    Msg::Info(QStringLiteral("报表模板已保存：%1").arg(m_fileName), QStringLiteral("提示"), this);
    return true;
}
