/*
 * Edits a schedule entry with its own TZqOaApp, binding its fields by object name. On show it
 * requires a summary and content. A new entry's date starts at today.
 */
#include "TfrmScheme.h"

#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TZqDateEdit.h"
#include "TZqOaApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>

TfrmScheme::TfrmScheme(QWidget* parent) : TfrmOaEntry(new TZqOaApp, parent)
{
    m_date = new TZqDateEdit(this);
    m_date->setObjectName(QStringLiteral("Scheme_DateW"));
    auto* done = new QCheckBox(QStringLiteral("该日程计划已完成"), this);
    done->setObjectName(QStringLiteral("stateW"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("事务概要："),
                   OaListCombo(this, QStringLiteral("sTitleW"), QStringLiteral("执行机关")));
    fields->addRow(QStringLiteral("事务时间："), m_date);
    fields->addRow(QStringLiteral("事务内容："),
                   OaPhraseMemo(this, QStringLiteral("sNrW"), QStringLiteral("查封附加说明")));
    fields->addRow(QString(), done);
    OaDialogButtons(this, fields);
    resize(440, 340);
    FinishSetup();
}

TfrmScheme::~TfrmScheme() = default;

void TfrmScheme::EntryShow()
{
    OaRequireColumns(this, {{QStringLiteral("sTitle"), QStringLiteral("事务概要")},
                            {QStringLiteral("sNr"), QStringLiteral("事务内容")}});
    // Only a new entry gets today's date; an edited entry keeps its stored date.
    if (FormAction() == faAdd)
        m_date->SetDate(QDate::currentDate());
}
