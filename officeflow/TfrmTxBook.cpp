/*
 * Edits an address-book entry. The fields are bound by object name. Category, department, sex and
 * post come from named list combos, and the remark from a phrase memo. The StateW checkbox marks
 * the entry as shared. The dialog adds no EntryShow of its own, so only the base's sender rule
 * applies on add.
 */
#include "TfrmTxBook.h"

#include "FormWidgets.h"
#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TZqOaApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

TfrmTxBook::TfrmTxBook(QWidget* parent) : TfrmOaEntry(new TZqOaApp, parent)
{
    auto* shared = new QCheckBox(QStringLiteral("设置未公共通讯簿"), this);
    shared->setObjectName(QStringLiteral("StateW"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("类    别："),
                   OaListCombo(this, QStringLiteral("tbTypeW"), QStringLiteral("执行机关")));
    // Name, phone, address and e-mail are free-text edits.
    fields->addRow(QStringLiteral("姓    名："), NamedEdit(this, QStringLiteral("sNameW")));
    fields->addRow(QStringLiteral("所属部门："),
                   OaListCombo(this, QStringLiteral("SsbmW"), QStringLiteral("所属部门")));
    fields->addRow(QStringLiteral("性别："),
                   OaListCombo(this, QStringLiteral("XbW"), QStringLiteral("性别")));
    fields->addRow(QStringLiteral("职    务："),
                   OaListCombo(this, QStringLiteral("ZwW"), QStringLiteral("职务")));
    fields->addRow(QStringLiteral("联系电话："), NamedEdit(this, QStringLiteral("LxdhW")));
    fields->addRow(QStringLiteral("联系地址："), NamedEdit(this, QStringLiteral("LxdzW")));
    fields->addRow(QStringLiteral("E-Mail："), NamedEdit(this, QStringLiteral("EMailW")));
    fields->addRow(QStringLiteral("附加说明："),
                   OaPhraseMemo(this, QStringLiteral("sRemarkW"), QStringLiteral("查封附加说明")));
    fields->addRow(QString(), shared);
    OaDialogButtons(this, fields);
    resize(440, 440);
    FinishSetup();
}

TfrmTxBook::~TfrmTxBook() = default;
