#include "TZqSoft.h"

#include "DataSet.h"
#include "TDBAction.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TVersionFiles.h"
#include "TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringList>
#include <QSysInfo>
#include <QTreeWidget>

#include <memory>

Q_LOGGING_CATEGORY(lcSoft, "opsdesk.appkit.soft")

namespace {

// Sections of the main INI file that hold something else than a navigation group. A group
// of that caption would have its items written over them, so it is left out of the bar.
const QStringList kReservedSections = {
    QStringLiteral("headers"),         QStringLiteral("UseSmallImages"), QStringLiteral("插件名称"),
    QStringLiteral("开始启动"),        QStringLiteral("SKIN"),           QStringLiteral("OUTLOOKSQL"),
    QStringLiteral("OUTLOOKSQL_可变"), QStringLiteral("DGFOOTER"),       QStringLiteral("QXFLAG"),
    QStringLiteral("权限区分"),        QStringLiteral("默认查询"),
};

bool isReservedSection(const QString& caption)
{
    return kReservedSections.contains(caption.trimmed(), Qt::CaseInsensitive);
}

// A serial number or role number as the statement's parameter: a number when it is one.
QVariant numberParam(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant(text);
}

// Rows (first column as caption, second as value) of a statement through the shared query.
QList<QPair<QString, QString>> serRows(const QString& sql, const SqlParams& params, const QString& keyField,
                                       const QString& valueField)
{
    CurDBAction->GetSerData(sql, params);
    DataSet* rows = CurDBAction->SerData();
    QList<QPair<QString, QString>> result;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        result.append({rows->FieldByName(keyField).AsString(),
                       valueField.isEmpty() ? QString() : rows->FieldByName(valueField).AsString()});
    }
    return result;
}

void addNode(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* node)
{
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
}

void appendNodeLines(const QTreeWidgetItem* node, int level, QString& text)
{
    text += QString(level, u'\t') + node->text(0) + QStringLiteral("\r\n");
    for (int i = 0; i < node->childCount(); ++i)
        appendNodeLines(node->child(i), level + 1, text);
}

} // namespace

TZqSoft::TZqSoft(QObject* owner) : QObject(owner) {}

TZqSoft::~TZqSoft() = default;

void TZqSoft::InitSoftImformation()
{
    CurDBAction->GetSerData(QStringLiteral("select * from  Zq_Sys_SoftAbout where Zx_Flag=0"));
    DataSet* rows = CurDBAction->SerData();
    rows->First();
    if (rows->Eof()) {
        m_softName.clear();
        m_softVersion.clear();
        return;
    }
    m_softName = rows->FieldByName(QStringLiteral("SoftName")).AsString();
    m_softVersion = rows->FieldByName(QStringLiteral("SoftVersion")).AsString();
}

void TZqSoft::DowmLoadOutLookParameter(const QString& operatorSn)
{
    CurDBAction->GetSerData(QStringLiteral("select * from ZQ_SYS_CZY where SN_CZY=?"),
                            {numberParam(operatorSn)});
    QString role;
    DataSet* czy = CurDBAction->SerData();
    czy->First();
    if (!czy->Eof())
        role = czy->FieldByName(QStringLiteral("CzyClass")).AsString().trimmed();
    if (role.isEmpty())
        role = QStringLiteral("0");
    const QVariant roleParam = numberParam(role);

    CurDBAction->GetSerData(QStringLiteral("select * from Zq_Sys_Parameter_Role where RoleId=?"),
                            {roleParam});
    CurDBAction->SerData()->First();
    const bool roleHasLayout = !CurDBAction->SerData()->Eof();

    // Groups first, then the items of each group listed.
    QStringList groups;
    QList<QList<QPair<QString, QString>>> items;
    if (roleHasLayout) {
        const auto pairs = serRows(QStringLiteral("select prXh, ItemGroup from Zq_Sys_Parameter_Role "
                                                  "where RoleId=? and prType=0 group by prXh, ItemGroup "
                                                  "order by prXh"),
                                   {roleParam}, QStringLiteral("ItemGroup"), QString());
        for (const auto& pair : pairs)
            groups << pair.first;
        for (const QString& group : groups) {
            items << serRows(QStringLiteral("select a.ItemValue, b.sItem from Zq_Sys_Parameter a, "
                                            "Zq_Sys_Parameter_Role b where a.ItemName=b.sItem and b.RoleId=? "
                                            "and b.prType=0 and b.ItemGroup=? order by b.prId"),
                             {roleParam, group}, QStringLiteral("sItem"), QStringLiteral("ItemValue"));
        }
    } else {
        const auto rows =
            serRows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=0 and UseFlag=1 "
                                   "and ItemSection is null order by iXh"),
                    {}, QStringLiteral("ItemName"), QString());
        for (const auto& row : rows)
            groups << row.first;
        for (const QString& group : groups) {
            items << serRows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=0 and UseFlag=1 "
                                            "and ItemSection=? order by iXh"),
                             {group}, QStringLiteral("ItemName"), QStringLiteral("ItemValue"));
        }
    }

    TIniFile ini(TUtils::MainIni());
    ini.SetAutoSave(false);
    ini.EraseSection(QStringLiteral("headers"));
    for (int i = 0; i < groups.size(); ++i) {
        if (isReservedSection(groups[i])) {
            qCWarning(lcSoft) << "navigation group left out, its caption names another section:" << groups[i];
            continue;
        }
        ini.WriteString(QStringLiteral("headers"), groups[i], QString());
    }
    for (int i = 0; i < groups.size(); ++i) {
        if (isReservedSection(groups[i]))
            continue;
        ini.EraseSection(groups[i]);
        for (const auto& item : items[i])
            ini.WriteString(groups[i], item.first, item.second);
    }
    if (!ini.UpdateFile())
        qCWarning(lcSoft) << "navigation layout not written:" << ini.FileName() << ini.ErrorString();
}

bool TZqSoft::DowmTjbbParameter(QTreeWidget* tree)
{
    GetTvItem(QString(), tree, nullptr);
    const QString file = TjbbTreeFile();
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(TreeText(*tree)) < 0 || !out.commit()) {
        qCWarning(lcSoft) << "report tree not written:" << file << out.errorString();
        return false;
    }
    return true;
}

void TZqSoft::GetTvItem(const QString& section, QTreeWidget* tree, QTreeWidgetItem* parent)
{
    const bool top = section.isEmpty();
    const QString sql = top ? QStringLiteral("select * from Zq_Sys_Parameter where ItemType=1 and UseFlag=1 "
                                             "and ItemSection is null order by iXh")
                            : QStringLiteral("select * from Zq_Sys_Parameter where ItemType=1 and UseFlag=1 "
                                             "and ItemSection=? order by iXh");
    std::unique_ptr<DataSet> query(new DataSet(CurDBAction, this));
    if (!CurDBAction->SelectTable(sql, top ? SqlParams() : SqlParams{section}, query.get()))
        return;
    // The rows are read before descending, since each level opens a query of its own.
    QList<QPair<QString, QString>> rows;
    for (query->First(); !query->Eof(); query->Next()) {
        rows.append({query->FieldByName(QStringLiteral("ItemName")).AsString(),
                     query->FieldByName(QStringLiteral("pId")).AsString()});
    }
    query.reset();

    for (const auto& row : rows) {
        // An item that names one of its own ancestors as its section would repeat forever.
        bool cycle = false;
        for (QTreeWidgetItem* up = parent; up && !cycle; up = up->parent())
            cycle = up->text(0) == row.first;
        if (cycle) {
            qCWarning(lcSoft) << "statistics item skipped, it lies below itself:" << row.first;
            continue;
        }
        auto* node = new QTreeWidgetItem(QStringList{row.first});
        node->setData(0, Qt::UserRole, row.second);
        addNode(tree, parent, node);
        GetTvItem(row.first, tree, node);
    }
}

QByteArray TZqSoft::TreeText(const QTreeWidget& tree)
{
    QString text;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        appendNodeLines(tree.topLevelItem(i), 0, text);
    return TextCodec::ToGb18030(text);
}

QString TZqSoft::TjbbTreeFile()
{
    return TUtils::ResolvePath(QStringLiteral("ZqTjbb\\TjTv_ZQ.tv"));
}

void TZqSoft::ShowAbout() {}

// A workstation is known by its host name, the key the upgrader writes for it.
bool TZqSoft::IsUpDate()
{
    return TVersionFiles::IsUpDate(QSysInfo::machineHostName());
}
