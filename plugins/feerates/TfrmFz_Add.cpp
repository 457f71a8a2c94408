/*
 * Edits one fee standard: a fee item, an amount and an optional formula for one business type and
 * subscriber category. It can also write the same standard to every category in use. FormShow
 * loads the item names and works out the type, category and item ids, from the stored row when
 * editing or from the "category_type" text the frame passes when adding. Choosing an item fills in
 * its default amount and its id. Save then either saves the single standard or, after
 * confirmation, replaces that item's standard for all categories through
 * TFeeStandards::AddBzToAllYhlb.
 */
#include "TfrmFz_Add.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TFeeStandards.h"
#include "TJbDialogButtons.h"
#include "TMemoEdit.h"
#include "TSQLControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmFz_Add::TfrmFz_Add(QWidget* parent) : TZqForm_Jb(parent)
{
    m_item = new QComboBox(this);
    m_item->setObjectName(QStringLiteral("SFXMW"));
    m_amount = NamedEdit(this, QStringLiteral("NEWBZW"));
    m_byFormula = new QCheckBox(QStringLiteral("使用公式计算"), this);
    m_byFormula->setObjectName(QStringLiteral("CXJS_FLAGW"));
    m_formula = new TMemoEdit(this);
    m_formula->setObjectName(QStringLiteral("JSGSW"));
    // The formula starts disabled; the toggled connection below and FormShow keep it enabled only
    // while 使用公式计算 is checked.
    m_formula->setEnabled(false);
    m_formula->setMaximumHeight(60);
    m_all = new QCheckBox(QStringLiteral("该业务所有用户类别使用该标准"), this);
    m_all->setObjectName(QStringLiteral("cbAll"));

    // Which business and category the standard belongs to.
    m_business = new QLabel(this);
    m_business->setObjectName(QStringLiteral("lbYwlb"));
    m_category = new QLabel(this);
    m_category->setObjectName(QStringLiteral("lbYhlb"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("业务类型："), m_business);
    form->addRow(QStringLiteral("用户类别："), m_category);
    form->addRow(QStringLiteral("收费项目："), m_item);
    form->addRow(QStringLiteral("使用标准："), m_amount);
    form->addRow(QString(), m_byFormula);
    form->addRow(QStringLiteral("计算公式："), m_formula);
    form->addRow(QString(), m_all);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(JbDialogButtons(this, [this] { Save(); }));

    connect(m_byFormula, &QCheckBox::toggled, m_formula, &QWidget::setEnabled);
    // activated fires only on a user's choice, not on setCurrentIndex in FormShow, so editing a
    // row keeps its stored item id and amount until the user picks another item.
    connect(m_item, &QComboBox::activated, this, [this] { GuardedSlot([this] { ItemChosen(); }, this); });
    FinishSetup();
}

TfrmFz_Add::~TfrmFz_Add() = default;

void TfrmFz_Add::FormShow()
{
    m_item->clear();
    m_item->addItems(CurDBAction->GetDbFileValueToItems(QStringLiteral("DEZU_JB_SFBZ"),
                                                        QStringLiteral("XMMC"), QString()));
    // When editing, the three ids come from the stored row's fields. The item is then selected by
    // name, and if the name is not in the list, findText gives -1 and nothing is selected.
    if (FormAction() == raEdit) {
        const TColnFields& stored = SQLControl()->ColnFields();
        m_yhlbId = stored.ValueOf(QStringLiteral("YHLBID_FZ")).toLongLong();
        m_ywlbId = stored.ValueOf(QStringLiteral("YWLBID_FZ")).toLongLong();
        m_sfbzId = stored.ValueOf(QStringLiteral("SFBZID_FZ")).toLongLong();
        m_item->setCurrentIndex(
            m_item->findText(CurDBAction->GetFileValue(QStringLiteral("DEZU_JB_SFBZ"), QStringLiteral("XMMC"),
                                                       QStringLiteral("where SFBZ_ID=?"), {m_sfbzId})));
        // A stored amount that parses is rewritten in ToString form; text that does not parse is
        // left as stored.
        if (const auto amount = TFeeStandards::ParseAmount(m_amount->text()))
            m_amount->setText(amount->ToString());
    } else {
        m_item->setCurrentIndex(-1);
        const QString ids = DataEntity()->CsTmp;
        // With no underscore the whole text is the category id and the type id is 0: "7_2" gives
        // category 7 and type 2, while "7" gives category 7 and type 0.
        const qsizetype split = ids.indexOf(u'_');
        m_yhlbId = (split < 0 ? ids : ids.left(split)).toLongLong();
        m_ywlbId = split < 0 ? 0 : ids.mid(split + 1).toLongLong();
    }
    m_formula->setEnabled(m_byFormula->isChecked());
    m_business->setText(CurDBAction->GetFileValue(QStringLiteral("DEZU_JB_YWLBGL"), QStringLiteral("YWLB"),
                                                  QStringLiteral("where YWLBGL_ID=?"), {m_ywlbId}));
    m_category->setText(CurDBAction->GetFileValue(QStringLiteral("DEZU_JB_YHLBGL"), QStringLiteral("YHLB"),
                                                  QStringLiteral("where YHLBGL_ID=?"), {m_yhlbId}));
}

void TfrmFz_Add::ItemChosen()
{
    // The item is looked up by its name. If several rows share that name, the first row in SerData
    // supplies the amount and the id.
    CurDBAction->GetSerData(QStringLiteral("select * from DEZU_JB_SFBZ where XMMC=?"),
                            {m_item->currentText()});
    DataSet* row = CurDBAction->SerData();
    // An unknown name changes neither the amount nor m_sfbzId.
    if (row->IsEmpty())
        return;
    m_amount->setText(Money::FromDouble(row->Value(QStringLiteral("SFBZ")).toDouble()).ToString());
    m_sfbzId = row->Value(QStringLiteral("SFBZ_ID")).toLongLong();
}

void TfrmFz_Add::Save()
{
    // The all-categories path uses m_sfbzId, which is set only by ItemChosen or by loading a row
    // for editing, and it needs a valid non-negative amount.
    if (m_all->isChecked()) {
        // The item and amount are checked as for one category before all are replaced.
        if (m_item->currentIndex() < 0 || m_item->currentText().isEmpty()) {
            Msg::Warn(QStringLiteral("请选择收费项目类型！"), QStringLiteral("提示"), this);
            m_item->setFocus();
            return;
        }
        const std::optional<Money> amount = AmountOf(m_amount, QStringLiteral("使用标准"), this);
        // The dialog closes only when the user confirms and every row is written; a refusal or a
        // failure keeps it open with its inputs.
        if (amount && SaveToAllCategories(*amount))
            accept();
        return;
    }
    // The single-standard path hands the raw amount text and the item name to TFeeStandards,
    // unchecked here; a cleared selection is passed as an empty name.
    const TFeeStandards::Standard value{FormAction() == raAdd,
                                        DataEntity()->KeyValue.toLongLong(),
                                        m_ywlbId,
                                        m_yhlbId,
                                        m_item->currentIndex() < 0 ? QString() : m_item->currentText(),
                                        m_amount->text(),
                                        m_byFormula->isChecked(),
                                        m_formula->toPlainText()};
    SaveThrough([&] { TFeeStandards::SaveStandard(value); });
}

bool TfrmFz_Add::SaveToAllCategories(Money amount)
{
    // No is the default button, because confirming replaces the standards of every category in
    // use.
    if (Msg::Ask(QStringLiteral("您现在选择更新该业务的所有用户类别的收费标准，是否确定继续？"),
                 QStringLiteral("提示"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                 this) != QMessageBox::Yes)
        return false;
    try {
        TFeeStandards::AddBzToAllYhlb(m_ywlbId, m_sfbzId, amount, m_byFormula->isChecked(),
                                      m_formula->toPlainText());
        return true;
    } catch (const std::exception& e) {
        Msg::Error(QStringLiteral("对不起,数据保存失败!\n") + ErrorText(e), QStringLiteral("提示"), this);
        return false;
    }
}
