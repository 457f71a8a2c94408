#include "Tfrm_SkinSelect.h"

#include "MessageSeam.h"
#include "TIniFile.h"
#include "TSkinData.h"
#include "TUtils.h"
#include "TZqCzy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

Tfrm_SkinSelect::Tfrm_SkinSelect(TSkinData* skins, QWidget* parent)
    : QDialog(parent), m_skins(skins), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frm_SkinSelect"));
    setWindowTitle(QStringLiteral("皮肤个性化选择"));

    m_list->setObjectName(QStringLiteral("lbSkin"));
    m_list->addItems(TSkinData::SkinNames());
    auto* listBox = new QGroupBox(QStringLiteral(" 皮肤列表 "), this);
    (new QVBoxLayout(listBox))->addWidget(m_list);

    auto* sampleBox = new QGroupBox(QStringLiteral(" 皮肤显示模式 "), this);
    auto* combo = new QComboBox(sampleBox);
    combo->addItems({QStringLiteral("列表1"), QStringLiteral("列表2"), QStringLiteral("列表3")});
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("选择"));
    auto* edit = new QLineEdit(QStringLiteral("编辑框"), sampleBox);
    auto* pages = new QTabWidget(sampleBox);
    for (const QString& title : {QStringLiteral("标题1"), QStringLiteral("标题2")})
        pages->addTab(new QTableWidget(4, 3, pages), title);
    auto* sample = new QVBoxLayout(sampleBox);
    auto* row = new QHBoxLayout;
    row->addWidget(new QCheckBox(QStringLiteral("选择框"), sampleBox));
    row->addWidget(new QRadioButton(QStringLiteral("单选框"), sampleBox));
    sample->addLayout(row);
    sample->addWidget(combo);
    sample->addWidget(edit);
    sample->addWidget(pages);

    auto* ok = new QPushButton(QStringLiteral("确定[&M]"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(listBox);
    boxes->addWidget(sampleBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    if (m_skins)
        m_list->setCurrentRow(m_skins->SkinNumber());
    connect(m_list, &QListWidget::currentRowChanged, this, &Tfrm_SkinSelect::OnSkinClicked);
    connect(ok, &QPushButton::clicked, this, &Tfrm_SkinSelect::OnOk);
    connect(cancel, &QPushButton::clicked, this, &Tfrm_SkinSelect::OnCancel);
}

Tfrm_SkinSelect::~Tfrm_SkinSelect() = default;

void Tfrm_SkinSelect::OnSkinClicked(int number)
{
    if (!m_skins || number < 0)
        return;
    m_skins->LoadFromCollection(number);
    if (!m_skins->Active())
        m_skins->SetActive(true);
}

void Tfrm_SkinSelect::OnOk()
{
    const int row = m_list->currentRow();
    if (row >= 0) {
        const QString number = QString::number(row);
        TIniFile(TUtils::MainIni()).WriteString(QStringLiteral("SKIN"), QStringLiteral("INDEX"), number);
        try {
            if (CurCzy)
                CurCzy->SetMySkinId(number);
        } catch (const std::exception& e) {
            Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("皮肤个性化选择"), this);
        }
    }
    accept();
}

void Tfrm_SkinSelect::OnCancel()
{
    if (m_skins) {
        int stored = m_skins->SkinNumber();
        try {
            if (CurCzy)
                stored = CurCzy->GetMySkinId();
        } catch (const std::exception& e) {
            Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("皮肤个性化选择"), this);
        }
        m_skins->LoadFromCollection(stored);
    }
    QDialog::reject();
}

void Tfrm_SkinSelect::reject()
{
    OnCancel(); // Escape and the close button cancel the preview as well
}
