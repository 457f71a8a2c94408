#pragma once

#include "DataSet.h"
#include "TEntityAccessorBase.h"
#include "appoptionlists_export.h"

#include <QString>

// The option lists kept in ZQS_APP_OptionList / ZQS_APP_OptionItem, copied into
// Config/OptionList.ini, from which the combo boxes take their items.
class APPOPTIONLISTS_EXPORT TOptionList : public TEntityAccessorBase
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Level READ Level WRITE SetLevel)
public:
    explicit TOptionList(QObject* owner = nullptr);
    ~TOptionList() override;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }
    QString Level() const { return m_level; }
    void SetLevel(const QString& level) { m_level = level; }

    // Rewrites the section of every list from the tables; other sections stay as they are.
    // False (nothing written) when the file cannot be read or written.
    bool DownloadOptionList();
    // Opens the option-list manager.
    void EditOptionList(QWidget* parent = nullptr);
    // 分组级别 of section 范围设置 ("APP" when missing). Before any download the file is the
    // installed Config/OptionList.ini.
    QString ReadLevel();

    // Config/OptionList.ini of the program folder.
    static QString DefaultFileName();

private:
    QString m_fileName;
    QString m_level;
};
