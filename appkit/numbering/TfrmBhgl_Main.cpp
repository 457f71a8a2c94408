#include "TfrmBhgl_Main.h"

#include "TAdminListForm.h"
#include "TNumberingRules.h"
#include "TRefusal.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DateFormats.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqBhgl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kAddCaption = QStringLiteral("添加编号类型");
const QString kEditCaption = QStringLiteral("编号管理设置");

} // namespace

TfrmBhgl_Main::TfrmBhgl_Main(TZqBhgl* bhgl, QWidget* parent)
    : TRuleListForm(QStringLiteral("系统设置"), QStringLiteral("Mc"), QStringLiteral("Mcsm"), parent),
      m_bhgl(bhgl)
{
    FinishSetup();
}

TfrmBhgl_Main::~TfrmBhgl_Main() = default;

void TfrmBhgl_Main::ReadRules()
{
    CurDBAction->SelectTable(QStringLiteral("select * from Zq_Db_BhData"), Rules());
}

void TfrmBhgl_Main::AddRule()
{
    RunEditor(kAddCaption, QString());
}

void TfrmBhgl_Main::EditRule()
{
    if (!Rules()->Active() || Rules()->IsEmpty() || !m_bhgl)
        return;
    const QString mcsm = Rules()->FieldByName(QStringLiteral("Mcsm")).AsString();
    m_bhgl->SetBH_Flag(Rules()->FieldByName(QStringLiteral("Bh_flag")).AsString());
    if (!m_bhgl->GetDefTableData())
        return;
    RunEditor(kEditCaption, mcsm);
}

void TfrmBhgl_Main::RunEditor(const QString& caption, const QString& mcsm)
{
    TfrmBhgl_SetBh editor(m_bhgl, caption, mcsm, this);
    if (Msg::Exec(&editor) == QDialog::Accepted)
        Reload();
}

// Rule editor -------------------------------------------------------------------------------

TfrmBhgl_SetBh::TfrmBhgl_SetBh(TZqBhgl* bhgl, const QString& caption, const QString& mcsm, QWidget* parent)
    : TZqForm(parent), m_bhgl(bhgl), m_mcsm(mcsm), m_mc(new QLineEdit(this)), m_flag(new QLineEdit(this)),
      m_ms(new QLineEdit(this)), m_type(new QComboBox(this)),
      m_twoDigits(new QRadioButton(QStringLiteral("两位"), this)),
      m_fourDigits(new QRadioButton(QStringLiteral("四位"), this)), m_length(new QSpinBox(this)),
      m_start(new QSpinBox(this)), m_qx(new QLineEdit(this)), m_hx(new QLineEdit(this)),
      m_date(new QLabel(this)), m_max(new QLabel(this)), m_preview(new QLabel(this))
{
    setWindowTitle(caption);
    m_mc->setObjectName(QStringLiteral("edmc"));
    m_flag->setObjectName(QStringLiteral("edBhFlag"));
    m_ms->setObjectName(QStringLiteral("edMS"));
    m_type->setObjectName(QStringLiteral("ComboBox1"));
    m_type->addItems(TZqBhgl::TypeCaptions());
    m_type->setCurrentIndex(0);
    m_twoDigits->setObjectName(QStringLiteral("rbTwo"));
    m_fourDigits->setObjectName(QStringLiteral("rbFour"));
    m_length->setObjectName(QStringLiteral("sedBHGLLenght"));
    m_length->setRange(0, 18);
    m_length->setValue(4);
    m_start->setObjectName(QStringLiteral("sedBHGL"));
    m_start->setRange(0, 999999999);
    m_qx->setObjectName(QStringLiteral("Qx"));
    m_hx->setObjectName(QStringLiteral("Hx"));
    m_date->setObjectName(QStringLiteral("lbDate"));
    m_max->setObjectName(QStringLiteral("lbMax"));
    m_preview->setObjectName(QStringLiteral("lbPreview"));

    auto* years = new QHBoxLayout;
    years->addWidget(m_twoDigits);
    years->addWidget(m_fourDigits);
    years->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号名称："), m_mc);
    form->addRow(QStringLiteral("编号标识："), m_flag);
    form->addRow(QStringLiteral("说明："), m_ms);
    form->addRow(QStringLiteral("编号类型："), m_type);
    form->addRow(QStringLiteral("年份位数："), years);
    form->addRow(QStringLiteral("流水号位数："), m_length);
    form->addRow(QStringLiteral("起始编号："), m_start);
    form->addRow(QStringLiteral("前缀："), m_qx);
    form->addRow(QStringLiteral("后缀："), m_hx);
    form->addRow(QStringLiteral("系统日期："), m_date);
    form->addRow(QStringLiteral("当前最大编号："), m_max);
    form->addRow(QStringLiteral("编号预览："), m_preview);

    auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    m_date->setText(DateFormats::DateText(TZqBhgl::Today()));
    const bool two = m_bhgl && m_bhgl->Rule().strYear.size() == 2;
    (two ? m_twoDigits : m_fourDigits)->setChecked(true);
    if (!AddMode())
        FillFromEngine();
    RefreshPreview();

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
    connect(m_twoDigits, &QRadioButton::toggled, this, [this] { RefreshPreview(); });
    connect(m_length, &QSpinBox::valueChanged, this, [this] { RefreshPreview(); });
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Save(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmBhgl_SetBh::~TfrmBhgl_SetBh() = default;

bool TfrmBhgl_SetBh::AddMode() const
{
    return windowTitle() == kAddCaption;
}

void TfrmBhgl_SetBh::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    RefreshPreview();
}

void TfrmBhgl_SetBh::FillFromEngine()
{
    if (!m_bhgl)
        return;
    const TBhRule& rule = m_bhgl->Rule();
    m_flag->setText(rule.Flag);
    m_length->setValue(rule.BHLength);
    m_type->setCurrentIndex(qBound(0, rule.Lx, 7));
    m_mc->setText(rule.Mc);
    m_qx->setText(rule.Qx);
    m_hx->setText(rule.Hx);
    m_ms->setText(m_mcsm);
    m_start->setValue(rule.Now_num.toInt());
    m_max->setText(rule.Now_num);
}

QString TfrmBhgl_SetBh::YearPiece() const
{
    const QString date = m_date->text();
    return m_twoDigits->isChecked() ? date.mid(2, 2) : date.mid(0, 4);
}

QString TfrmBhgl_SetBh::Preview(qint64 counter) const
{
    const QString date = m_date->text();
    return TZqBhgl::ComposeBody(m_type->currentIndex(), YearPiece(), date.mid(5, 2), date.mid(8, 2),
                                m_length->value(), counter);
}

void TfrmBhgl_SetBh::RefreshPreview()
{
    const qint64 counter = AddMode() || !m_bhgl ? m_start->value() : m_bhgl->Rule().Ls_num;
    m_preview->setText(Preview(counter));
}

bool TfrmBhgl_SetBh::Save()
{
    const QString date = m_date->text();
    TCodeRule rule;
    rule.Key = AddMode() || !m_bhgl ? QString() : m_bhgl->Rule().BhData_Id;
    rule.Kind = m_type->currentIndex();
    rule.Year = YearPiece();
    rule.Month = date.mid(5, 2);
    rule.Day = date.mid(8, 2);
    rule.Length = m_length->value();
    rule.Title = m_mc->text();
    rule.Remark = m_ms->text();
    rule.Before = m_qx->text();
    rule.After = m_hx->text();
    rule.Flag = m_flag->text();
    rule.Start = m_start->value();
    const bool saved = RunRuleSave(this, [&] {
        // A rule is found by its flag: an empty flag or one another rule holds could never be issued.
        TNumberingRules::CheckCode(rule);
        const QString next = Preview(m_start->value() + 1);
        m_preview->setText(next);
        if (!Msg::Confirm(QStringLiteral("您所设置的收件方式为【") + m_type->currentText() +
                              QStringLiteral("】，您设置的下一条收件编号为【") + next +
                              QStringLiteral("】，您是否同意？"),
                          QStringLiteral("提示"), this))
            return false;
        TNumberingRules::SaveCode(rule);
        return true;
    });
    if (!saved)
        return false;
    accept();
    return true;
}

bool RunBHManager(TZqBhgl* bhgl)
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("系统设置")))
        return false;
    TfrmBhgl_Main form(bhgl);
    Msg::Exec(&form);
    return true;
}

void TZqBhgl::ManagerTool()
{
    RunBHManager(this);
}
