#include "TfrmGetEmpId.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TZqOaSendObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>

#include <memory>

namespace {

constexpr int kTipLimit = 200;

QListWidget* NamedList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// Two lists with the move buttons between them, each list under its caption.
QWidget* ChoicePage(QWidget* parent, QWidget* top, const QString& waitingCaption, QListWidget* waiting,
                    const QString& chosenCaption, QListWidget* chosen,
                    const std::array<QPushButton*, 4>& moves)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    int row = 0;
    if (top)
        grid->addWidget(top, row++, 0, 1, 3);
    grid->addWidget(new QLabel(waitingCaption, page), row, 0);
    grid->addWidget(new QLabel(chosenCaption, page), row++, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : moves) {
        button->setParent(page);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addWidget(waiting, row, 0);
    grid->addLayout(buttons, row, 1);
    grid->addWidget(chosen, row, 2);
    return page;
}

std::array<QPushButton*, 4> MoveButtons(QWidget* parent, const QString& prefix)
{
    return {NamedButton(parent, prefix + QStringLiteral("Add"), QStringLiteral(">")),
            NamedButton(parent, prefix + QStringLiteral("AddAll"), QStringLiteral(">>")),
            NamedButton(parent, prefix + QStringLiteral("Del"), QStringLiteral("<")),
            NamedButton(parent, prefix + QStringLiteral("DelAll"), QStringLiteral("<<"))};
}

} // namespace

TfrmGetEmpId::TfrmGetEmpId(TZqOaSendObj* sendObj, QWidget* parent) : TZqForm(parent), m_sendObj(sendObj)
{
    setWindowTitle(QStringLiteral("选择对象"));
    m_all = new QRadioButton(QStringLiteral("全体人员"), this);
    m_departments = new QRadioButton(QStringLiteral("指定部门"), this);
    m_employees = new QRadioButton(QStringLiteral("指定人员"), this);
    m_all->setObjectName(QStringLiteral("rbAll"));
    m_departments->setObjectName(QStringLiteral("rbDepartment"));
    m_employees->setObjectName(QStringLiteral("rbEmployee"));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(AllPage());
    m_pages->addWidget(DepartmentPage());
    m_pages->addWidget(EmployeePage());
    m_employees->setChecked(true);
    m_pages->setCurrentIndex(2);
    const auto page = [this](int index) {
        return [this, index](bool on) {
            if (on)
                m_pages->setCurrentIndex(index);
        };
    };
    connect(m_all, &QRadioButton::toggled, this, page(0));
    connect(m_departments, &QRadioButton::toggled, this, page(1));
    connect(m_employees, &QRadioButton::toggled, this, page(2));

    auto* kinds = new QHBoxLayout;
    for (QRadioButton* button : {m_all, m_departments, m_employees})
        kinds->addWidget(button);
    kinds->addStretch();
    QPushButton* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("确定[&S]"));
    QPushButton* quit = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出[&C]"));
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Confirm(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addWidget(m_pages);
    layout->addLayout(ButtonRow({save, quit}));
    resize(560, 420);
    FinishSetup();
}

TfrmGetEmpId::~TfrmGetEmpId() = default;

void TfrmGetEmpId::SetKind(const QString& kind)
{
    m_kind = kind;
}

QWidget* TfrmGetEmpId::AllPage()
{
    auto* page = new QWidget(this);
    auto* note = new QPlainTextEdit(QStringLiteral("本信息将发给全体人员！"), page);
    note->setReadOnly(true);
    (new QVBoxLayout(page))->addWidget(note);
    return page;
}

QWidget* TfrmGetEmpId::DepartmentPage()
{
    m_depWaiting = NamedList(this, QStringLiteral("lbDepWait"));
    m_depChosen = NamedList(this, QStringLiteral("lbDepChosen"));
    std::unique_ptr<DataSet> rows(m_sendObj->Connection()->SelectDataSet(
        QStringLiteral("select dName from OFFICEFLOW_Department order by Department_Id")));
    for (rows->First(); !rows->Eof(); rows->Next())
        m_depWaiting->addItem(rows->Value(QStringLiteral("dName")).toString());
    const auto moves = MoveButtons(this, QStringLiteral("btnDep"));
    const auto moveAll = [](QListWidget* from, QListWidget* to) {
        while (from->count() > 0)
            MoveItem(from, to, from->item(0));
    };
    connect(moves[0], &QPushButton::clicked, this,
            [this] { MoveItem(m_depWaiting, m_depChosen, m_depWaiting->currentItem()); });
    connect(moves[1], &QPushButton::clicked, this, [this, moveAll] { moveAll(m_depWaiting, m_depChosen); });
    connect(moves[2], &QPushButton::clicked, this,
            [this] { MoveItem(m_depChosen, m_depWaiting, m_depChosen->currentItem()); });
    connect(moves[3], &QPushButton::clicked, this, [this, moveAll] { moveAll(m_depChosen, m_depWaiting); });
    connect(m_depWaiting, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_depWaiting, m_depChosen, item); });
    connect(m_depChosen, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_depChosen, m_depWaiting, item); });
    return ChoicePage(this, nullptr, QStringLiteral("待选择部门"), m_depWaiting, QStringLiteral("已选择部门"),
                      m_depChosen, moves);
}

QWidget* TfrmGetEmpId::EmployeePage()
{
    m_empWaiting = NamedList(this, QStringLiteral("lbEmpWait"));
    m_empChosen = NamedList(this, QStringLiteral("lbEmpChosen"));
    m_depCombo = new QComboBox(this);
    m_depCombo->setObjectName(QStringLiteral("cbDepartment"));
    for (int i = 0; i < m_depWaiting->count(); ++i)
        m_depCombo->addItem(m_depWaiting->item(i)->text());
    m_depCombo->setCurrentIndex(-1);
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral(" 选择部门："), top));
    row->addWidget(m_depCombo, 1);
    connect(m_depCombo, &QComboBox::currentIndexChanged, this,
            [this] { GuardedSlot([this] { ShowDepartmentEmployees(); }, this); });
    const auto moves = MoveButtons(this, QStringLiteral("btnEmp"));
    connect(moves[0], &QPushButton::clicked, this, [this] { ChooseEmployee(m_empWaiting->currentItem()); });
    connect(moves[1], &QPushButton::clicked, this, [this] {
        while (m_empWaiting->count() > 0)
            ChooseEmployee(m_empWaiting->item(0));
    });
    connect(moves[2], &QPushButton::clicked, this, [this] { ReturnEmployee(m_empChosen->currentItem()); });
    connect(moves[3], &QPushButton::clicked, this, [this] {
        m_empChosen->clear();
        GuardedSlot([this] { ShowDepartmentEmployees(); }, this);
    });
    connect(m_empWaiting, &QListWidget::itemDoubleClicked, this, &TfrmGetEmpId::ChooseEmployee);
    connect(m_empChosen, &QListWidget::itemDoubleClicked, this, &TfrmGetEmpId::ReturnEmployee);
    return ChoicePage(this, top, QStringLiteral("待选择人员"), m_empWaiting, QStringLiteral("已选择人员"),
                      m_empChosen, moves);
}

void TfrmGetEmpId::MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item)
{
    if (!item)
        return;
    to->addItem(from->takeItem(from->row(item)));
}

void TfrmGetEmpId::ShowDepartmentEmployees()
{
    m_empWaiting->clear();
    m_shownEmployees.clear();
    QSet<QString> chosen;
    for (int i = 0; i < m_empChosen->count(); ++i)
        chosen << m_empChosen->item(i)->data(Qt::UserRole).toString();
    const QString tree = m_sendObj->GetTvIdsOfDepName(m_depCombo->currentText());
    for (const auto& [id, name] : m_sendObj->EmployeesOf(tree)) {
        m_shownEmployees << id;
        if (chosen.contains(id))
            continue;
        auto* item = new QListWidgetItem(name, m_empWaiting);
        item->setData(Qt::UserRole, id);
    }
}

void TfrmGetEmpId::ChooseEmployee(QListWidgetItem* item)
{
    MoveItem(m_empWaiting, m_empChosen, item);
}

void TfrmGetEmpId::ReturnEmployee(QListWidgetItem* item)
{
    if (!item)
        return;
    std::unique_ptr<QListWidgetItem> taken(m_empChosen->takeItem(m_empChosen->row(item)));
    if (m_shownEmployees.contains(taken->data(Qt::UserRole).toString()))
        m_empWaiting->addItem(taken.release());
}

QString TfrmGetEmpId::TipText(const QStringList& names)
{
    QString text;
    for (const QString& name : names) {
        text += name;
        if (text.size() > kTipLimit)
            return text;
        text += u',';
    }
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

void TfrmGetEmpId::Confirm()
{
    QStringList ids;
    if (m_all->isChecked()) {
        std::unique_ptr<DataSet> rows(m_sendObj->Connection()->SelectDataSet(
            QStringLiteral("select Employee_ID from OFFICEFLOW_Employee order by Employee_ID")));
        for (rows->First(); !rows->Eof(); rows->Next())
            ids << rows->Value(QStringLiteral("Employee_ID")).toString();
        m_tips = QStringLiteral("全体人员");
    } else {
        if (m_depChosen->count() == 0 && m_empChosen->count() == 0) {
            Msg::Info(QStringLiteral("请选择发送对象！"), QStringLiteral("提示"), this);
            return;
        }
        QStringList names;
        for (int i = 0; i < m_depChosen->count(); ++i)
            names << m_depChosen->item(i)->text();
        for (int i = 0; i < m_empChosen->count(); ++i) {
            names << m_empChosen->item(i)->text();
            ids << m_empChosen->item(i)->data(Qt::UserRole).toString();
        }
        for (int i = 0; i < m_depChosen->count(); ++i) {
            const QString tree = m_sendObj->GetTvIdsOfDepName(m_depChosen->item(i)->text());
            for (const auto& employee : m_sendObj->EmployeesOf(tree))
                ids << employee.first;
        }
        m_tips = TipText(names);
    }
    ids.removeDuplicates();
    m_ids = ids;
    accept();
}
