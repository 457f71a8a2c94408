/*
 * Shows a subscriber's fee items in a grid over a TZqDezuSfxm model, next to boxes for the payment
 * and the invoice. Any change to the items, the paid text or the keep-change box recomputes every
 * figure through TSfCalc. InitShow must run first: it seeds the items, or moves them to a new
 * subscriber, and marks the page as shown. A save goes through SaveInput, which checks the typed
 * amounts and builds a TFeeSaveInput. Either SaveData runs TFeeSave itself, or a host runs it and
 * reports back through Saved. ShownMoney and ChangedSince capture the figures on screen so a host
 * can tell the clerk what a recalculation changed.
 */
#include "TFrameSf.h"

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TAmountCheck.h"
#include "TDbError.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDezuSfxm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <tuple>

TFrameSf::TFrameSf(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameSf"));
    // The item model is created before the grid and the connections below, because both use it.
    m_sfxm = new TZqDezuSfxm(this);
    m_clerk = CurrentOperatorName();

    m_btAdd = new QPushButton(QStringLiteral("添加"), this);
    m_btEdit = new QPushButton(QStringLiteral("修改"), this);
    m_btDel = new QPushButton(QStringLiteral("删除"), this);
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_btAdd);
    tools->addWidget(m_btEdit);
    tools->addWidget(m_btDel);
    tools->addStretch();

    m_grid = new TZqDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgSfxm"));
    m_grid->setModel(m_sfxm);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetColumns({{QStringLiteral("XH_SFJJ"), QStringLiteral("序"), 40, true, TFooterKind::Count},
                        {QStringLiteral("SFXM_SFJJ"), QStringLiteral("收费项目"), 160},
                        {QStringLiteral("YSJE"), QStringLiteral("应收金额"), 90, true, TFooterKind::Sum},
                        {QStringLiteral("JMJE"), QStringLiteral("减免金额"), 90, true, TFooterKind::Sum},
                        {QStringLiteral("SSJE"), QStringLiteral("实收金额"), 90, true, TFooterKind::Sum}});
    m_grid->SetFooterRowCount(1);
    m_grid->SetSumListActive(true);
    // Every column shows without scrolling sideways; the dialogs take their width from it.
    int columnsWidth = 0;
    for (const TGridColumn& column : m_grid->Columns())
        columnsWidth += column.visible ? column.width : 0;
    const QHeaderView* rowHeader = m_grid->verticalHeader();
    // If all five columns are visible, they take 40 + 160 + 3 × 90 = 470 pixels. The row header
    // (when shown), the scroll bar, both frame edges and 4 pixels of slack are added to that.
    m_grid->setMinimumWidth(columnsWidth + (rowHeader->isHidden() ? 0 : rowHeader->sizeHint().width()) +
                            m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth() + 4);

    auto* money = new QGroupBox(QStringLiteral("收款信息"), this);
    m_lbBcys = new QLabel(QStringLiteral("0.00"), money);
    m_lbBcys->setObjectName(QStringLiteral("lbBcys"));
    m_lbScye = new QLabel(QStringLiteral("0.00"), money);
    m_lbScye->setObjectName(QStringLiteral("lbScye"));
    m_edSjys = NamedEdit(money, QStringLiteral("edSjys"), QString(), true);
    m_edSsje = new QLineEdit(money);
    m_edSsje->setObjectName(QStringLiteral("edSsje"));
    // The paid amount is limited to 8 characters as typed; SaveInput still checks that the text is
    // an exact, non-negative amount.
    m_edSsje->setMaxLength(8);
    m_edZs = NamedEdit(money, QStringLiteral("edZs"), QString(), true);
    m_ykFlag = new QCheckBox(QStringLiteral("余款不找赎，作维护费预缴款"), money);
    m_ykFlag->setObjectName(QStringLiteral("yk_flag"));
    m_cbSffs = new QComboBox(money);
    m_cbSffs->setObjectName(QStringLiteral("SFFSW"));
    m_cbSffs->addItems({QStringLiteral("现金"), QStringLiteral("转帐"), QStringLiteral("自动"),
                        QStringLiteral("代收预转"), QStringLiteral("冲帐")});
    // The payment-method box is never shown. Its current text, the first item unless code changes
    // it, is what SaveInput passes as the payment method.
    m_cbSffs->setVisible(false);
    auto* moneyForm = new QFormLayout(money);
    moneyForm->addRow(QStringLiteral("本次应收："), m_lbBcys);
    moneyForm->addRow(QStringLiteral("上次余额："), m_lbScye);
    moneyForm->addRow(QStringLiteral("实际应收 ￥:"), m_edSjys);
    moneyForm->addRow(QStringLiteral("实收金额 ￥:"), m_edSsje);
    moneyForm->addRow(QStringLiteral("找   赎 ￥:"), m_edZs);
    // What stays on the balance after this payment: the save writes exactly this.
    m_lbSyye = new QLabel(QStringLiteral("0.00"), money);
    m_lbSyye->setObjectName(QStringLiteral("lbSyye"));
    moneyForm->addRow(QStringLiteral("剩余余额："), m_lbSyye);
    moneyForm->addRow(m_ykFlag);

    auto* invoice = new QGroupBox(QStringLiteral("发票信息"), this);
    m_cbKp = new QCheckBox(QStringLiteral("本次已开发票"), invoice);
    m_cbKp->setObjectName(QStringLiteral("cbKpbz"));
    // The invoice box starts ticked, so SaveInput asks for an invoice amount unless the clerk
    // unticks it.
    m_cbKp->setChecked(true);
    m_edFpbh = new QLineEdit(invoice);
    m_edFpbh->setObjectName(QStringLiteral("FP_NOW"));
    m_edFpbh->setMaxLength(30);
    m_edKpje = new QLineEdit(invoice);
    m_edKpje->setObjectName(QStringLiteral("KPJEW"));
    auto* invoiceForm = new QFormLayout(invoice);
    invoiceForm->addRow(m_cbKp);
    invoiceForm->addRow(QStringLiteral("发票编号："), m_edFpbh);
    invoiceForm->addRow(QStringLiteral("开票金额："), m_edKpje);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(money);
    boxes->addWidget(invoice);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addLayout(boxes);

    // Each item button goes through ItemAction, so an exception from the model becomes an error
    // message and does not leave the slot.
    connect(m_btAdd, &QPushButton::clicked, this, [this] { ItemAction(&TZqDezuSfxm::Sfxm_Add); });
    connect(m_btEdit, &QPushButton::clicked, this, [this] { ItemAction(&TZqDezuSfxm::Sfxm_Edit); });
    connect(m_btDel, &QPushButton::clicked, this, [this] { ItemAction(&TZqDezuSfxm::Sfxm_Del); });
    // The change follows every keystroke, so it never lags behind the amount typed.
    connect(m_edSsje, &QLineEdit::textChanged, this, &TFrameSf::ShowChange);
    connect(m_edSsje, &QLineEdit::editingFinished, this, &TFrameSf::ShowChange);
    connect(m_ykFlag, &QCheckBox::toggled, this, &TFrameSf::ShowChange);
    // textEdited fires only for the clerk's own edits and not for setText. The defaults that
    // CalcSfJe writes therefore never mark the amount as typed.
    connect(m_edKpje, &QLineEdit::textEdited, this, [this] { m_invoiceTyped = true; });
    // The money boxes follow every change of the items, however it was made.
    connect(m_sfxm, &TZqDezuSfxm::ItemsChanged, this, &TFrameSf::CalcSfJe);
    // Keeps the model's current row on the row selected in the grid.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_sfxm->SetCurrentRow(current.row()); });
}

TFrameSf::~TFrameSf() = default;

// The action is stored before any InitShow, which uses it to seed in ADD or EDIT mode. A parent
// without a layout gets a vertical one with no margins, so the frame fills it.
TFrameSf* TFrameSf::FrameShow(QWidget* parent, TFormEntityAction action)
{
    auto* frame = new TFrameSf(parent);
    frame->m_action = action;
    if (parent) {
        QLayout* layout = parent->layout();
        if (!layout) {
            layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(frame);
    }
    return frame;
}

void TFrameSf::InitShow(const QString& ywlb, const QString& userId, const QString& yhlb,
                        const QString& userName, const QString& balance)
{
    // An amount typed for one subscriber's invoice is not another's.
    if (userId.trimmed() != m_userId || ywlb.trimmed() != m_ywlb)
        m_invoiceTyped = false;
    m_userId = userId.trimmed();
    m_ywlb = ywlb.trimmed();
    m_payer = userName;
    // A blank balance counts as 0 and stays valid; only text that does not parse marks the balance
    // invalid.
    const QString balanceText = balance.trimmed().isEmpty() ? QStringLiteral("0") : balance.trimmed();
    const std::optional<Money> parsed = Money::Parse(balanceText);
    m_balanceValid = parsed.has_value(); // an unreadable balance is shown as 0 and refuses the save
    m_balance = parsed.value_or(Money());
    m_lbScye->setText(m_balance.ToString());
    m_grid->setToolTip(m_ywlb + QStringLiteral("收费项目"));

    const QString category = yhlb.trimmed();
    // m_seededYhlb starts as "0" and m_seededYwlb starts empty. The first call therefore seeds,
    // unless it passes category "0" together with an empty business word.
    if (category != m_seededYhlb || m_ywlb != m_seededYwlb) {
        // m_feeRecordKey is empty until a save succeeds, so an earlier save's key only reaches the
        // model when seeding again after that save.
        m_sfxm->InitSfxm(m_action == faAdd ? QStringLiteral("ADD") : QStringLiteral("EDIT"), m_feeRecordKey,
                         m_userId, m_ywlb, category);
        m_seededYhlb = category;
        m_seededYwlb = m_ywlb;
        // Only an add that seeds no items counts as having no fee standard; NoStandardText reads
        // this flag.
        m_noStandard = m_action == faAdd && m_sfxm->Items().isEmpty();
    } else {
        // Items kept from an earlier step belong to the subscriber chosen now.
        m_sfxm->SetOwner(m_feeRecordKey.toLongLong(), m_userId.toLongLong(), m_ywlb);
    }
    // Recomputing after seeding or a change of owner brings every box up to the new items and
    // balance. Setting m_shown makes later ShownMoney captures valid.
    CalcSfJe();
    m_shown = true;
    m_edSsje->setFocus();
}

TSfInput TFrameSf::CalcInput() const
{
    TSfInput input;
    for (const TSfxmItem& item : m_sfxm->Items())
        input.items.append({item.YSJE, item.JMJE});
    input.balance = m_balance;
    // A paid text that is not an exact amount counts as 0 here; ShowChange and SaveInput deal with
    // that case themselves.
    input.paid = TAmountCheck::Exact(m_edSsje->text()).value_or(Money());
    input.keepChange = m_ykFlag->isChecked();
    return input;
}

TSfResult TFrameSf::Result() const
{
    return TSfCalc::Compute(CalcInput());
}

void TFrameSf::CalcSfJe()
{
    const TSfResult r = Result();
    m_lbBcys->setText(r.receivable.ToString());
    m_edSjys->setText(r.actualReceivable.ToString());
    // What the clerk typed stays: a refused save or a page reckoned again never changes it.
    if (!m_invoiceTyped)
        m_edKpje->setText(TSfCalc::DefaultInvoiceAmount(r).ToString());
    ShowChange();
}

void TFrameSf::ShowChange()
{
    const QString paidText = m_edSsje->text().trimmed();
    // An empty paid text counts as a valid 0, so the remaining balance still updates before
    // anything is typed.
    const std::optional<Money> paid =
        paidText.isEmpty() ? std::optional<Money>(Money()) : TAmountCheck::Exact(paidText);
    // A paid text that is no exact amount, or less than nothing, shows no change (a stale one
    // would be handed out); the save names the fault.
    if (!paid || *paid < Money()) {
        m_edZs->clear();
        return;
    }
    const TSfResult r = Result();
    m_lbSyye->setText(r.newBalance.ToString());
    if (paidText.isEmpty()) // nothing paid yet: no change to show
        m_edZs->clear();
    else if (r.shortfall > Money()) // a shortfall is no change: it is said as what is missing
        m_edZs->setText(QStringLiteral("还差 %1 元").arg(r.shortfall.ToString()));
    else // what the cashier hands out: nothing when the change stays on the balance
        m_edZs->setText(r.handedOut.ToString());
}

// Each item is shown as its name and its net amount. For example, 300 due with 50 relief reads as
// the name followed by 250. Items are joined with "、", so any change of name, amount or order is
// detected.
TFrameSf::Shown TFrameSf::ShownMoney() const
{
    QStringList items;
    for (const TSfxmItem& item : m_sfxm->Items())
        items << item.SFXM_SFJJ + u' ' + (item.YSJE - item.JMJE).ToString();
    return {m_shown,          m_userId,  m_ywlb,           m_seededYhlb,   items.join(QStringLiteral("、")),
            m_lbBcys->text(), m_balance, m_edSjys->text(), m_edZs->text(), m_lbSyye->text(),
            m_edKpje->text()};
}

QStringList TFrameSf::ChangedSince(const Shown& before) const
{
    // A capture made before the first InitShow, or for another subscriber or business word, gives
    // no lines. The page then counts as reckoned afresh, not changed.
    if (!before.valid || before.userId != m_userId || before.ywlb != m_ywlb)
        return {};
    const Shown now = ShownMoney();
    const auto word = [](const QString& text) { return text.isEmpty() ? QStringLiteral("无") : text; };
    // "0.00 元", "还差 20.00 元" (a shortfall reads as it is shown), "无 " for a blank box.
    const auto amount = [](const QString& text) {
        if (text.isEmpty())
            return QStringLiteral("无 ");
        return text.startsWith(QStringLiteral("还差")) ? text : text + QStringLiteral(" 元");
    };
    QStringList lines;
    if (now.category != before.category)
        lines << QStringLiteral("用户类别已由 %1 变为 %2").arg(word(before.category), word(now.category));
    if (now.items != before.items)
        lines << QStringLiteral("收费项目已由 %1 变为 %2").arg(word(before.items), word(now.items));
    if (now.balance != before.balance)
        lines << QStringLiteral("用户余额已由 %1 元变为 %2 元")
                     .arg(before.balance.ToString(), now.balance.ToString());
    // Every figure the page shows, told as the clerk saw it and as it shows now.
    const QList<std::tuple<QString, QString, QString>> figures{
        {QStringLiteral("本次应收"), before.receivable, now.receivable},
        {QStringLiteral("实际应收"), before.actual, now.actual},
        {QStringLiteral("找赎"), before.change, now.change},
        {QStringLiteral("剩余余额"), before.left, now.left},
        {QStringLiteral("开票金额"), before.invoice, now.invoice}};
    for (const auto& [name, was, is] : figures) {
        if (was == is)
            continue;
        // For example, a change box that went from blank to a shortfall of 20 gives "找赎已由 无 变为 还差
        // 20.00 元". The trailing space of "无 " separates it from 变为, and trimmed drops that space
        // when the blank value is the new one.
        lines << QStringLiteral("%1已由 %2变为 %3").arg(name, amount(was), amount(is).trimmed());
    }
    return lines;
}

QString TFrameSf::ChangesText(const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    // Lines are joined with "；" and a line break, then closed with a request to check before
    // saving.
    return QStringLiteral("收费页面已按最新资料重新计算：\n") + lines.join(QStringLiteral("；\n")) +
           QStringLiteral("。\n请核对后再保存！");
}

QString TFrameSf::NoStandardText() const
{
    // Once the clerk adds an item, the warning goes away even though the flag stays set until the
    // next seeding.
    if (!m_noStandard || !m_sfxm->Items().isEmpty())
        return QString();
    return QStringLiteral("用户类别〖%1〗没有设置%2的收费标准，收费项目为空，本次应收为 0.00 元！\n"
                          "如需收费，请先设置该类别的收费标准，或用“添加”录入收费项目。")
        .arg(m_seededYhlb, m_ywlb);
}

// The model action's bool result is not used; only an exception is reported. A successful change
// reaches the money boxes through ItemsChanged.
void TFrameSf::ItemAction(bool (TZqDezuSfxm::*action)())
{
    try {
        (m_sfxm->*action)();
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
}

bool TFrameSf::SaveData()
{
    // SaveInput shows its own refusal. RunSave gives false when the operation failed, and only a
    // run that went through is recorded by Saved.
    std::optional<TFeeSaveInput> input = SaveInput();
    if (!input)
        return false;
    TFeeSaveResult result;
    if (!RunSave([&] { result = TFeeSave::Run(*input); }, this))
        return false;
    Saved(result);
    return true;
}

std::optional<TFeeSaveInput> TFrameSf::SaveInput()
{
    const auto refuse = [this](const QString& why) {
        Msg::Warn(why, QStringLiteral("提示"), this);
        return std::nullopt;
    };
    // After a save, the stored fee record decides what happens. If the record exists, a second
    // save is refused. If it is gone, the key and amount are reset and the page is saved as new.
    if (m_saved) {
        try {
            if (TFeeSave::Written(m_feeRecordKey.toLongLong()))
                return refuse(QStringLiteral("本次收费已经保存。"));
        } catch (const TDbError& e) {
            return refuse(e.ShownText());
        }
        // The caller's transaction rolled back what the last save wrote: save it afresh.
        m_saved = false;
        m_feeRecordKey.clear();
        m_sfje = QStringLiteral("0");
    }
    if (!m_balanceValid)
        return refuse(QStringLiteral("上次余额不是有效的数字！"));
    const QString paidText = m_edSsje->text().trimmed();
    Money paid;
    if (!paidText.isEmpty()) {
        // Refusal writes the parsed amount into paid, and returns an empty text when the amount is
        // acceptable.
        const QString why = TAmountCheck::Refusal(paidText, QStringLiteral("实收金额"),
                                                  TAmountCheck::Sign::NotNegative, &paid);
        if (!why.isEmpty())
            return refuse(why);
    }

    TFeeSaveInput input;
    input.userId = m_userId.toLongLong();
    input.ywlb = m_ywlb;
    input.payer = m_payer;
    input.clerk = m_clerk;
    input.category = m_seededYhlb;
    input.sffs = m_cbSffs->currentText();
    for (const TSfxmItem& item : m_sfxm->Items())
        input.items.append({item.SFXM_SFJJ, item.JJDW_SFJJ, item.JJBZ_SFJJ, item.YSJE, item.JMJE, item.JMYJ,
                            item.SFBM, item.JJ_JBR});
    input.balance = m_balance;
    input.paid = paid;
    input.keepChange = m_ykFlag->isChecked();
    input.invoice = m_cbKp->isChecked();
    if (input.invoice) {
        input.invoiceNo = m_edFpbh->text();
        // Read as every amount is: never rounded, never an exponent, within the column.
        // The invoice stored is the amount on the screen: a blank box is no amount.
        const QString amountText = m_edKpje->text().trimmed();
        const QString why =
            amountText.isEmpty()
                ? QStringLiteral("请输入开票金额！")
                : TAmountCheck::Refusal(amountText, QStringLiteral("开票金额"),
                                        TAmountCheck::Sign::NotNegative, &input.invoiceAmount);
        if (!why.isEmpty()) {
            m_edKpje->setFocus();
            return refuse(why);
        }
        // The invoice limit is computed from the input being saved, so it uses the same items,
        // balance and paid amount the save will write.
        const TSfResult amounts = TSfCalc::Compute(input.CalcInput());
        // A shortfall is told first, by the save.
        if (amounts.shortfall == Money() && input.invoiceAmount > amounts.invoiceLimit) {
            m_edKpje->setFocus();
            return refuse(TFeeSave::InvoiceLimitRefusal(input.invoiceAmount, amounts));
        }
    }
    return input;
}

void TFrameSf::Saved(const TFeeSaveResult& result)
{
    // Keeping the record key lets the next SaveInput ask TFeeSave::Written whether this record is
    // still stored.
    m_feeRecordKey = QString::number(result.feeRecordId);
    m_sfje = result.amounts.feeAmount.ToString();
    m_saved = true;
}

void TFrameSf::CloseFrame()
{
    // Only pending item changes are dropped; the money boxes and the saved state stay as they are.
    m_sfxm->CancelUpdates();
}
