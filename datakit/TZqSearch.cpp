#include "TZqSearch.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TUtils.h"
#include "TZqADOConnection.h"
#include "TfrmMSearch.h"

#include <QDebug>

TZqSearch::TZqSearch(QObject* owner)
    : QObject(owner), m_paramFileName(MainSearchFile()), m_own(new DataSet(this))
{}

TZqSearch::~TZqSearch() = default;

QString TZqSearch::MainSearchFile()
{
    return TUtils::ResolvePath(QStringLiteral("Sys/MainSearch.ini"));
}

DataSet* TZqSearch::Target() const
{
    return m_result ? m_result.data() : m_own;
}

bool TZqSearch::ExeSQL(const SqlStatement& statement)
{
    DataSet* target = Target();
    m_ifSearch = false;
    try {
        if (!target->Connection() && GConnection())
            target->SetConnection(GConnection()->GetConnection());
        target->Close();
        target->SetSQL(statement.Text, statement.Params);
        target->Open();
        m_ifSearch = true;
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "search failed:" << e.what();
        Msg::Warn(QStringLiteral("  查询条件错误。检索通配符：百分号“%”代表一个字符串。 "),
                  QStringLiteral("查询"));
        m_ifSearch = true;
        return false;
    }
}

bool TZqSearch::ExcuteMultiSearch(const QString& subject, QWidget* parent)
{
    return MSearch(subject, this, parent);
}

bool MSearch(const QString& subject, TZqSearch* search, QWidget* parent)
{
    TfrmMSearch form(subject, search, parent);
    return Msg::Exec(&form) == QDialog::Accepted;
}
