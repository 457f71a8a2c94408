#include "TOptionList.h"

#include "DataSet.h"
#include "TIniFile.h"
#include "TUtils.h"

#include <memory>

TOptionList::TOptionList(QObject* owner) : TEntityAccessorBase(owner)
{
    SetTableName(QStringLiteral("ZQS_APP_OptionList"));
    SetKeyField(QStringLiteral("OptionList_ID"));
}

TOptionList::~TOptionList() = default;

QString TOptionList::DefaultFileName()
{
    return TUtils::ResolvePath(QStringLiteral("Config/OptionList.ini"));
}

bool TOptionList::DownloadOptionList()
{
    m_fileName = DefaultFileName();
    TIniFile ini(m_fileName);
    if (!ini.IsReadable())
        return false;
    // The file also holds the remembered login.
    ini.SetOwnerOnly(true);
    ini.SetAutoSave(false);
    std::unique_ptr<::DataSet> lists(Connection()->SelectDataSet(QStringLiteral(
        "Select OptionList_ID, OptionList_Name from ZQS_APP_OptionList order by OptionList_ID")));
    std::unique_ptr<::DataSet> items(Connection()->CreateDataSet());
    for (lists->First(); !lists->Eof(); lists->Next()) {
        const QString section = lists->Value(QStringLiteral("OptionList_Name")).toString();
        ini.EraseSection(section);
        Connection()->SelectDataSet(
            QStringLiteral("Select OptionItem_Name, OptionItem_Value from ZQS_APP_OptionItem "
                           "where OptionList_ID=? order by OptionItem_Order, OptionItem_ID"),
            {lists->Value(QStringLiteral("OptionList_ID"))}, items.get());
        for (items->First(); !items->Eof(); items->Next())
            ini.WriteString(section, items->Value(QStringLiteral("OptionItem_Name")).toString(),
                            items->Value(QStringLiteral("OptionItem_Value")).toString());
    }
    return ini.UpdateFile();
}

QString TOptionList::ReadLevel()
{
    if (m_fileName.isEmpty())
        m_fileName = DefaultFileName();
    m_level = TIniFile(m_fileName)
                  .ReadString(QStringLiteral("范围设置"), QStringLiteral("分组级别"), QStringLiteral("APP"));
    return m_level;
}
