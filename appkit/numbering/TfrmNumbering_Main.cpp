#include "TfrmNumbering_Main.h"
#include "TAdminListForm.h"
#include "TNumberingRules.h"
#include "TRefusal.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DateFormats.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TNumbering.h"
#include "TZqADOConnection.h"
#include "TZqBhgl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFoldedCaption = QStringLiteral("预览[&P]>>");
const QString kUnfoldedCaption = QStringLiteral("预览[&P]<<");

QLineEdit* namedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TfrmNumbering_Main::TfrmNumbering_Main(TNumbering* numbering, QWidget* parent)
    : TRuleListForm(QStringLiteral("编号方式管理"), QStringLiteral("Numbering_Name"),
                    QStringLiteral("Numbering_Desc"), parent),
      m_numbering(numbering)
{
    Grid()->setObjectName(QStringLiteral("DBGrid1"));
    FinishSetup();
}

TfrmNumbering_Main::~TfrmNumbering_Main() = default;

void TfrmNumbering_Main::ShowManagerForm(TNumbering* numbering, QWidget* parent)
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("编号方式管理"), parent))
        return;
    TfrmNumbering_Main form(numbering, parent);
    Msg::Exec(&form);
}

void TfrmNumbering_Main::ReadRules()
{
    if (!m_numbering)
        return;
    TZqADOConnection::CheckIdentifier(m_numbering->TableName());
    m_numbering->Connection()->SelectDataSet(QStringLiteral("select * from ") + m_numbering->TableName(),
                                             Rules());
}

void TfrmNumbering_Main::AddRule()
{
    TfrmNumbering_Set editor(m_numbering, Rules(), false, this);
    if (Msg::Exec(&editor) == QDialog::Accepted)
        Reload();
}

void TfrmNumbering_Main::EditRule()
{
    if (!Rules()->Active() || Rules()->IsEmpty())
        return;
    TfrmNumbering_Set editor(m_numbering, Rules(), true, this);
    if (Msg::Exec(&editor) == QDialog::Accepted)
        Reload();
}

// Rule editor -------------------------------------------------------------------------------

TfrmNumbering_Set::TfrmNumbering_Set(TNumbering* numbering, DataSet* rules, bool editMode, QWidget* parent)
    : TZqForm(parent), m_numbering(numbering), m_rules(rules), m_editMode(editMode),
      m_name(namedEdit(this, "Numbering_NameW")), m_flag(namedEdit(this, "Numbering_FlagW")),
      m_desc(namedEdit(this, "Numbering_DescW")), m_last(new QSpinBox(this)), m_length(new QSpinBox(this)),
      m_patchery(new QCheckBox(QStringLiteral("流水号前补零"), this)),
      m_cycle(new QCheckBox(QStringLiteral("循环"), this)),
      m_useDate(new QCheckBox(QStringLiteral("使用日期"), this)), m_dateGroup(new QGroupBox(this)),
      m_dateFormat(namedEdit(this, "DateFormatStringW")),
      m_rgCycle(new QGroupBox(QStringLiteral(" 循环 "), this)),
      m_prefix(namedEdit(this, "Numbering_PrefixW")), m_postfix(namedEdit(this, "Numbering_PostfixW")),
      m_result(new QLabel(this)), m_preview(new QTableWidget(2, 4, this)),
      m_previewButton(new QPushButton(kFoldedCaption, this))
{
    setWindowTitle(QStringLiteral("编号方式设置"));
    m_last->setObjectName(QStringLiteral("LastNumberW"));
    m_last->setRange(0, 999999999);
    m_last->setValue(1);
    m_length->setObjectName(QStringLiteral("NumberLengthW"));
    m_length->setRange(1, 18);
    m_length->setValue(6);
    m_patchery->setObjectName(QStringLiteral("PatcheryW"));
    m_patchery->setChecked(true);
    m_cycle->setObjectName(QStringLiteral("cbCycle"));
    m_cycle->setChecked(true);
    m_cycle->setEnabled(false);
    m_useDate->setObjectName(QStringLiteral("cbUseDate"));
    m_useDate->setChecked(true);
    m_dateFormat->setText(QStringLiteral("yymmdd"));
    m_rgCycle->setObjectName(QStringLiteral("rgCycle"));
    m_result->setObjectName(QStringLiteral("lbResult"));
    m_preview->setObjectName(QStringLiteral("sgPreview"));
    m_preview->horizontalHeader()->hide();
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewButton->setObjectName(QStringLiteral("btPreview"));

    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("编号名称："), m_name);
    names->addRow(QStringLiteral("编号标识："), m_flag);
    names->addRow(QStringLiteral("编号描述："), m_desc);

    auto* serialBox = new QGroupBox(QStringLiteral(" 流水号 "), this);
    auto* serial = new QFormLayout(serialBox);
    serial->addRow(QStringLiteral("最后值："), m_last);
    serial->addRow(QStringLiteral("长度："), m_length);
    serial->addRow(m_patchery);
    serial->addRow(m_cycle);

    auto* cycleLayout = new QHBoxLayout(m_rgCycle);
    const QString cycleCaptions[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
        m_cycles[i] = new QRadioButton(cycleCaptions[i], m_rgCycle);
        cycleLayout->addWidget(m_cycles[i]);
    }
    m_cycles[2]->setChecked(true);
    auto* date = new QFormLayout(m_dateGroup);
    date->addRow(QStringLiteral("日期格式："), m_dateFormat);
    date->addRow(new QLabel(QStringLiteral("格式为年yyyy或yy，月mm，日dd"), m_dateGroup));
    date->addRow(m_rgCycle);

    auto* affixBox = new QGroupBox(QStringLiteral(" 前后缀 "), this);
    auto* affix = new QFormLayout(affixBox);
    affix->addRow(QStringLiteral("前缀："), m_prefix);
    affix->addRow(QStringLiteral("后缀："), m_postfix);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("最终格式："), this));
    resultRow->addWidget(m_result, 1);

    auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    QHBoxLayout* buttons = ButtonRow({save, cancel});
    buttons->insertWidget(0, m_previewButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(serialBox);
    layout->addWidget(m_useDate);
    layout->addWidget(m_dateGroup);
    layout->addWidget(affixBox);
    layout->addLayout(resultRow);
    layout->addWidget(m_preview);
    layout->addLayout(buttons);
    m_preview->hide();

    if (m_editMode)
        LoadRow();
    connect(m_useDate, &QCheckBox::clicked, this, [this] { UseDateClicked(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { TogglePreview(); });
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Save(); }, this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmNumbering_Set::~TfrmNumbering_Set() = default;

void TfrmNumbering_Set::LoadRow()
{
    if (!m_rules || !m_rules->Active() || m_rules->IsEmpty())
        return;
    auto text = [this](const char* name) { return m_rules->FieldByName(QLatin1String(name)).AsString(); };
    auto number = [this](const char* name) { return m_rules->FieldByName(QLatin1String(name)).AsInteger(); };
    m_name->setText(text("Numbering_Name"));
    m_flag->setText(text("Numbering_Flag"));
    m_desc->setText(text("Numbering_Desc"));
    m_last->setValue(int(number("LastNumber")));
    m_length->setValue(int(number("NumberLength")));
    m_patchery->setChecked(number("Patchery") == 1);
    m_prefix->setText(text("Numbering_Prefix"));
    m_postfix->setText(text("Numbering_Postfix"));
    m_dateFormat->setText(text("DateFormatString"));
    const int cycle = int(number("Numbering_Cycle"));
    m_useDate->setChecked(!text("DateFormatString").trimmed().isEmpty());
    if (cycle >= 1 && cycle <= 3)
        m_cycles[cycle - 1]->setChecked(true);
    m_cycle->setChecked(cycle > 0);
    m_cycle->setEnabled(!m_useDate->isChecked());
    m_dateGroup->setEnabled(m_useDate->isChecked());
}

void TfrmNumbering_Set::UseDateClicked()
{
    m_cycle->setChecked(m_useDate->isChecked());
    m_cycle->setEnabled(!m_useDate->isChecked());
    m_dateGroup->setEnabled(m_useDate->isChecked());
}

QStringList TfrmNumbering_Set::SampleParts() const
{
    const QString date =
        m_useDate->isChecked() ? TNumbering::FormatDate(TZqBhgl::Today(), m_dateFormat->text()) : QString();
    const QString serial = m_patchery->isChecked()
                               ? TNumbering::GetZeroNumber(m_length->value(), m_last->value())
                               : QString::number(m_last->value());
    return {m_prefix->text(), date, serial, m_postfix->text()};
}

QString TfrmNumbering_Set::SampleNumber() const
{
    return SampleParts().join(QString());
}

void TfrmNumbering_Set::TogglePreview()
{
    if (m_preview->isVisible()) {
        m_preview->hide();
        m_previewButton->setText(kFoldedCaption);
        return;
    }
    const QStringList titles{QStringLiteral("前缀"), QStringLiteral("日期"), QStringLiteral("流水号"),
                             QStringLiteral("后缀")};
    const QStringList parts = SampleParts();
    for (int column = 0; column < 4; ++column) {
        m_preview->setItem(0, column, new QTableWidgetItem(titles[column]));
        m_preview->setItem(1, column, new QTableWidgetItem(parts[column]));
    }
    m_result->setText(SampleNumber());
    m_preview->show();
    m_previewButton->setText(kUnfoldedCaption);
}

bool TfrmNumbering_Set::Save()
{
    if (!m_numbering)
        return false;
    TNumberingRule rule;
    rule.Key = m_editMode ? m_rules->Value(m_numbering->KeyField()) : QVariant();
    rule.Flag = m_flag->text();
    rule.Name = m_name->text();
    rule.Desc = m_desc->text();
    rule.Prefix = m_prefix->text();
    rule.Postfix = m_postfix->text();
    rule.UseDate = m_useDate->isChecked();
    if (rule.UseDate) {
        rule.DateFormat = m_dateFormat->text();
        for (int i = 0; i < 3; ++i) {
            if (m_cycles[i]->isChecked())
                rule.Cycle = i + 1;
        }
    } else {
        rule.Cycle = m_cycle->isChecked() ? 8 : 0;
    }
    rule.LastNumber = m_last->value();
    rule.NumberLength = m_length->value();
    rule.Patchery = m_patchery->isChecked();
    rule.Today = TZqBhgl::Today();
    IZqDbConnection* connection = m_numbering->Connection();
    const QString table = m_numbering->TableName();
    const QString keyField = m_numbering->KeyField();
    // A rule is found by its flag: an empty flag or one another rule holds could never be issued.
    const auto save = [&] {
        TNumberingRules::Check(connection, table, keyField, rule);
        if (!Msg::Confirm(QStringLiteral("您所设置的编号格式为【") + SampleNumber() +
                              QStringLiteral("】，您是否同意？"),
                          QStringLiteral("提示"), this))
            return false;
        TNumberingRules::Save(connection, table, keyField, rule,
                              rule.Key.isNull() ? QVariant(m_numbering->GetID()) : QVariant());
        return true;
    };
    const bool saved = RunRuleSave(this, save, [this](const TRefusal& e) {
        (e.Message().contains(QStringLiteral("日期格式")) ? m_dateFormat : m_flag)->setFocus();
    });
    if (!saved)
        return false;
    accept();
    return true;
}

void TNumbering::ManagerTool()
{
    TfrmNumbering_Main::ShowManagerForm(this);
}
