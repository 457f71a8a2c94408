/*
 * Runs the two-page maintenance-fee collection dialog. On page 0 the clerk picks a subscriber,
 * either through the due-fee lookup (Find) or by typing a number (NumberEntered). Both paths read
 * the same columns from V_DEZU_YW_YHGL into a column-to-text hash and pass it to Take, which
 * refuses inactive subscribers and asks before collecting again for a year already paid. Show then
 * copies the row into the labels and into the members the fee page reckons with. Next moves to
 * page 1 and prepares the fee frame; Next on page 1 saves through TFeeSave::CollectMaintenance,
 * with Refresh handed to SaveThrough to reread the subscriber and report what changed.
 */
#include "Tfrm_SfNew.h"

#include "CableDb.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TCableStates.h"
#include "TFeeSave.h"
#include "TFrameSf.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"
#include "TZqSerGen.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kHint = QStringLiteral("提示");
const QString kWord = QStringLiteral("收取维护费");

// Pairs each view column with its caption. The constructor makes one label per pair, keyed by
// column, and NeededFields appends every column here. The list is a function-local static, so it
// is built once and returned by reference.
const QList<QPair<QString, QString>>& ShownFields()
{
    static const QList<QPair<QString, QString>> fields{
        {QStringLiteral("YH_NAME"), QStringLiteral("用户名称：")},
        {QStringLiteral("LAST_SFYEAR"), QStringLiteral("最后缴费年：")},
        {QStringLiteral("BZDZ"), QStringLiteral("报装地址：")},
        {QStringLiteral("ZT"), QStringLiteral("用户状态：")},
        {QStringLiteral("YHLB"), QStringLiteral("用户类别：")},
        {QStringLiteral("YX_DATE"), QStringLiteral("维护费有效期：")},
        {QStringLiteral("YXCS"), QStringLiteral("有效插数：")},
    };
    return fields;
}

// Lists the columns every row hash is built from: the key, number, both state codes and the
// balance, plus each shown column. A column left out of this list later reads as an empty string
// through QHash::value.
QStringList NeededFields()
{
    QStringList names{QStringLiteral("YHGL_ID"), QStringLiteral("YH_NO"), QStringLiteral("STATE"),
                      QStringLiteral("SF_State"), QStringLiteral("YE")};
    for (const auto& field : ShownFields())
        names << field.first;
    return names;
}

} // namespace

Tfrm_SfNew::Tfrm_SfNew(QWidget* parent) : TZqForm_Jb(parent)
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* userPage = new QWidget(m_pages);
    auto* group = new QGroupBox(QStringLiteral(" 用户资料 "), userPage);
    m_yhNo = NamedEdit(group, QStringLiteral("YH_NOW"));
    m_find = NamedButton(group, QStringLiteral("btnFind"), QStringLiteral("查询[&F]"));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_yhNo, 1);
    numberRow->addWidget(m_find);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("用户编号："), numberRow);
    // Each label is named "lb" plus its column (for example "lbYH_NAME"). It is stored in m_values
    // under the bare column name, so Show can fill the labels by key.
    for (const auto& [field, caption] : ShownFields()) {
        auto* value = new QLabel(group);
        value->setObjectName(QStringLiteral("lb") + field);
        form->addRow(caption, value);
        m_values.insert(field, value);
    }
    m_date = new TZqDateEdit(userPage);
    m_date->setObjectName(QStringLiteral("SF_DATEW"));
    m_date->setEnabled(false);
    m_clerk = NamedEdit(userPage, QStringLiteral("SF_JBRW"), QString(), true);
    auto* own = new QFormLayout;
    own->addRow(QStringLiteral("收费日期："), m_date);
    own->addRow(QStringLiteral("经办人："), m_clerk);
    auto* userLayout = new QVBoxLayout(userPage);
    userLayout->addWidget(group);
    userLayout->addLayout(own);
    userLayout->addStretch();
    m_feePage = new QWidget(m_pages);
    m_feePage->setObjectName(QStringLiteral("TabSheet2"));
    // The order of adding fixes the subscriber page at index 0 and the fee page at index 1, the
    // indexes that Next, Prior and Refresh test.
    m_pages->addWidget(userPage);
    m_pages->addWidget(m_feePage);

    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    m_prior = NamedButton(this, QStringLiteral("btnPrior"), QStringLiteral("上一步[&P]"));
    m_prior->setEnabled(false);
    m_next = NamedButton(this, QStringLiteral("btnNext"), QStringLiteral("下一步[&N]"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(ButtonRow({m_prior, m_next, m_exit}));

    connect(m_find, &QPushButton::clicked, this, &Tfrm_SfNew::Find);
    connect(m_yhNo, &QLineEdit::returnPressed, this, &Tfrm_SfNew::NumberEntered);
    connect(m_prior, &QPushButton::clicked, this, &Tfrm_SfNew::Prior);
    connect(m_next, &QPushButton::clicked, this, &Tfrm_SfNew::Next);
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    FinishSetup();
}

Tfrm_SfNew::~Tfrm_SfNew() = default;

QString Tfrm_SfNew::Shown(const QString& field) const
{
    const QLabel* label = m_values.value(field);
    // A column with no label gives an empty string, not an error.
    return label ? label->text() : QString();
}

void Tfrm_SfNew::FormShow()
{
    m_pages->setCurrentIndex(0);
    // The clerk and date are filled in only when the form adds; for other actions they keep what
    // they hold.
    if (FormAction() == raAdd) {
        m_clerk->setText(CurrentOperatorName());
        m_date->SetDate(QDate::currentDate());
    }
    m_yhNo->setFocus();
    // The fee frame is created on the first show only and reused afterwards, so it keeps its state
    // across later shows.
    if (!m_frame)
        m_frame = TFrameSf::FrameShow(m_feePage, faAdd);
}

void Tfrm_SfNew::Find()
{
    try {
        std::unique_ptr<DataSet> query(CableDb().CreateDataSet());
        TZqSerGen lookup;
        // The lookup is limited to active subscribers whose fee is due. When ExectSerGen gives
        // false, the current subscriber stays as shown. Take still checks the row again.
        if (!lookup.ExectSerGen(query.get(), QStringLiteral("维护费到期用户"), QStringLiteral("YHGL_ID"),
                                QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=%1 and SF_State=%2")
                                    .arg(int(TYwActionType_User::YX))
                                    .arg(int(TMaintenanceFee::Due))))
            return;
        QHash<QString, QString> row;
        for (const QString& field : NeededFields())
            row.insert(field, query->Value(field).toString());
        // Take's result is not used here; on refusal Take has already said why.
        Take(row);
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
}

void Tfrm_SfNew::NumberEntered()
{
    const QString number = m_yhNo->text().trimmed();
    if (number.isEmpty()) {
        Msg::Warn(QStringLiteral("请输入用户编号！"), kHint, this);
        m_yhNo->setFocus();
        return;
    }
    try {
        // The number is passed as a bound parameter; only the first row returned is used.
        const auto query =
            CableDb().Query(QStringLiteral("select * from V_DEZU_YW_YHGL where YH_NO=?"), {number});
        if (!query->next()) {
            Msg::Warn(QStringLiteral("不存在该用户编号，请重新输入！"), kHint, this);
            m_yhNo->setFocus();
            return;
        }
        QHash<QString, QString> row;
        for (const QString& field : NeededFields())
            row.insert(field, query->value(field).toString());
        // On refusal Show is not called, so the subscriber shown before stays, and the focus goes
        // back to the number box.
        if (!Take(row))
            m_yhNo->setFocus();
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
}

bool Tfrm_SfNew::Take(const QHash<QString, QString>& row)
{
    // Only an active subscriber pays the maintenance fee; a fee already paid for this year is
    // taken again only when the clerk means it (a payment in advance).
    if (row.value(QStringLiteral("STATE")) != QString::number(int(TYwActionType_User::YX))) {
        Msg::Warn(
            QStringLiteral("该用户不是正常状态（%1），不能收取维护费！").arg(row.value(QStringLiteral("ZT"))),
            kHint, this);
        return false;
    }
    // The question defaults to No; any answer other than Yes returns false and leaves the row
    // untaken.
    if (row.value(QStringLiteral("SF_State")) == QString::number(int(TMaintenanceFee::Paid)) &&
        Msg::Ask(QStringLiteral("该用户%1年的维护费已经缴纳，是否继续收取？")
                     .arg(row.value(QStringLiteral("LAST_SFYEAR"))),
                 kHint, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return false;
    // Show runs only after both checks pass, so m_userId and the labels only ever hold an accepted
    // subscriber.
    Show(row);
    return true;
}

void Tfrm_SfNew::Show(const QHash<QString, QString>& row)
{
    // Next compares this against the text in the box to notice a number typed over the chosen
    // subscriber's.
    m_takenNo = row.value(QStringLiteral("YH_NO"));
    m_yhNo->setText(m_takenNo);
    // An empty or non-numeric key gives 0, which Next treats as no subscriber taken.
    m_userId = row.value(QStringLiteral("YHGL_ID")).toLongLong();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        it.value()->setText(row.value(it.key()));
    m_yhlb = row.value(QStringLiteral("YHLB"));
    m_name = row.value(QStringLiteral("YH_NAME"));
    m_balance = row.value(QStringLiteral("YE"));
    // The next save passes this year to CollectMaintenance as the year the clerk saw.
    m_paidYearSeen = row.value(QStringLiteral("LAST_SFYEAR"));
}

QString Tfrm_SfNew::Refresh()
{
    try {
        const auto query =
            CableDb().Query(QStringLiteral("select * from V_DEZU_YW_YHGL where YHGL_ID=?"), {m_userId});
        // If the subscriber is gone, an empty string comes back and nothing is reported as
        // changed.
        if (!query->next())
            return QString();
        QHash<QString, QString> row;
        for (const QString& field : NeededFields())
            row.insert(field, query->value(field).toString());
        // The year is kept before Show overwrites m_paidYearSeen, so the two can be compared.
        const QString yearBefore = m_paidYearSeen;
        Show(row);
        QStringList changed;
        // The fee page is prepared again only while it is current; on page 0, Next prepares it
        // anyway before it is shown.
        if (m_pages->currentIndex() == 1)
            changed = InitFee();
        // The next save is checked against the year shown now: the clerk is told it.
        if (m_paidYearSeen != yearBefore) {
            // An empty year shows as "无". For example, a change from "" to "2023" reads "最后缴费年已由 无
            // 变为 2023".
            const auto year = [](const QString& y) { return y.isEmpty() ? QStringLiteral("无") : y; };
            changed
                << QStringLiteral("最后缴费年已由 %1 变为 %2").arg(year(yearBefore), year(m_paidYearSeen));
        }
        return TFrameSf::ChangesText(changed);
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
    // After an exception has been shown, an empty string comes back.
    return QString();
}

QStringList Tfrm_SfNew::InitFee()
{
    // The money shown is taken before InitShow, so ChangedSince can compare the fee page with what
    // the clerk saw.
    const TFrameSf::Shown before = m_frame->ShownMoney();
    m_frame->InitShow(kWord, QString::number(m_userId), m_yhlb, m_name, m_balance);
    return m_frame->ChangedSince(before);
}

void Tfrm_SfNew::Prior()
{
    m_pages->setCurrentIndex(0);
    m_prior->setEnabled(false);
    m_next->setText(QStringLiteral("下一步[&N]"));
}

void Tfrm_SfNew::Next()
{
    if (m_pages->currentIndex() == 1) {
        Save();
        return;
    }
    // A number typed over the chosen subscriber's is looked up first.
    if (!m_takenNo.isEmpty() && m_yhNo->text().trimmed() != m_takenNo) {
        NumberEntered();
        if (m_yhNo->text().trimmed() != m_takenNo)
            return;
    }
    // This stop covers the case where no subscriber was ever taken, because m_takenNo is then
    // empty and the check above is skipped.
    if (m_userId <= 0) {
        Msg::Warn(QStringLiteral("请选择正确的用户资料！"), kHint, this);
        m_yhNo->setFocus();
        return;
    }
    m_pages->setCurrentIndex(1);
    m_prior->setEnabled(true);
    m_next->setText(QStringLiteral("保存[&S]"));
    // The subscriber read again on page 1 may hold another balance than the fee page showed.
    QStringList said{TFrameSf::ChangesText(InitFee()), m_frame->NoStandardText()};
    // Empty texts are dropped so the join adds no blank paragraphs; both notes go out in one
    // warning, or none.
    said.removeAll(QString());
    if (!said.isEmpty())
        Msg::Warn(said.join(QStringLiteral("\n\n")), kHint, this);
}

void Tfrm_SfNew::Save()
{
    // Without a save input from the frame, nothing is saved.
    const std::optional<TFeeSaveInput> input = m_frame->SaveInput();
    if (!input)
        return;
    TFeeSaveResult saved;
    // What changed meanwhile is on the page, and told, before the clerk saves again.
    if (SaveThrough([&] { saved = TFeeSave::CollectMaintenance(*input, m_paidYearSeen); },
                    [this] { return Refresh(); }))
        m_frame->Saved(saved);
}
