#include "TZqOle.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TOleView.h"
#include "TZqCzy.h"

TZqOle::TZqOle(QObject* owner) : QObject(owner) {}

TZqOle::~TZqOle() = default;

void TZqOle::SetZqCzy(TZqCzy* czy)
{
    m_czy = czy;
    if (!czy && m_query)
        m_query->SetConnection(nullptr);
    BindQuery();
}

void TZqOle::SetZqQuery(DataSet* query)
{
    m_query = query;
    BindQuery();
}

void TZqOle::BindQuery()
{
    if (m_czy && m_query && CurDBAction)
        m_query->SetConnection(CurDBAction);
}

void TZqOle::AddOleData()
{
    RunActOle(QStringLiteral("添加"));
}

void TZqOle::AddOleData_Edit()
{
    RunActOle(QStringLiteral("编辑"));
}

bool TZqOle::DownLoadOleFile(DataSet* dataset, const QString& fieldName, TOleView* container)
{
    if (!dataset || !dataset->Active() || dataset->RecNo() < 0 || !container)
        return false;
    const QByteArray bytes = dataset->FieldByName(fieldName).AsBytes();
    if (bytes.isEmpty())
        return false;
    const QString extension = dataset->HasField(QStringLiteral("Extension"))
                                  ? dataset->Value(QStringLiteral("Extension")).toString()
                                  : QString();
    if (!container->LoadFile(TOleView::PrivateCopy(bytes, extension)))
        container->Activate();
    return true;
}

bool TZqOle::SaveObjectToFile(DataSet* dataset, const QString& fieldName, const QString& fileName)
{
    if (!dataset || !dataset->Active() || dataset->RecNo() < 0)
        return false;
    const QByteArray bytes = dataset->FieldByName(fieldName).AsBytes();
    if (bytes.isEmpty())
        return false;
    TBlobField::WriteFile(bytes, fileName, false);
    return true;
}

void TZqOle::SaveOleFile(const QString& fileName, const QString& fieldName, DataSet* dataset)
{
    if (fileName.isEmpty() || !dataset)
        return;
    const QByteArray bytes = TBlobField::ReadFile(fileName);
    if (!dataset->Active())
        dataset->Open();
    dataset->EditRow();
    dataset->SetFieldValue(fieldName, bytes);
    dataset->Post();
}
