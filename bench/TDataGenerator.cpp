#include "TDataGenerator.h"

#include "TDbError.h"
#include "TZqADOConnection.h"

#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

// Deterministic on every platform: std distributions are not, so draws are made here.
class Rng
{
public:
    explicit Rng(quint64 seed) : m_engine(seed) {}
    quint64 Next() { return m_engine(); }
    int Below(int n) { return n <= 1 ? 0 : int(Next() % quint64(n)); }
    bool Chance(double p) { return double(Next() >> 11) * (1.0 / 9007199254740992.0) < p; }
    template <typename T, size_t N> const T& Pick(const std::array<T, N>& items)
    {
        return items[Below(int(N))];
    }

private:
    std::mt19937_64 m_engine;
};

constexpr std::array kSurnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马",
                               "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许",
                               "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋",
                               "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈"};
constexpr std::array kGiven{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
                            "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "文",
                            "建", "国", "红", "志", "海", "林", "春", "东", "亮", "波", "辉", "鹏", "萍",
                            "宁", "凯", "斌", "晨", "雪", "梅", "琳", "浩", "宇", "欣", "佳"};
constexpr std::array kUnits{"第一中学", "人民医院", "供电公司",   "邮政局", "建设银行",
                            "农业银行", "税务局",   "自来水公司", "粮食局", "实验小学"};
constexpr std::array kHotels{"迎宾馆", "华美酒店", "锦江之星", "如家酒店", "金都大酒店", "天河宾馆"};
constexpr std::array kDistricts{"城关镇", "东城区",     "西城区", "南城区",
                                "北城区", "经济开发区", "高新区", "滨江新区"};
constexpr std::array kCommunities{"幸福小区", "阳光花园", "锦绣家园", "和平里",   "建设新村", "文化苑",
                                  "丽景湾",   "翠湖小区", "工人新村", "东方明珠", "紫荆花园", "桃源居"};
constexpr std::array kClerks{"王丽", "李娜", "张敏", "刘静", "陈芳", "赵燕", "周婷", "吴霞"};
constexpr std::array kWorkers{"施工一队", "施工二队", "施工三队", "线路班"};
constexpr std::array kDisconnectKinds{"欠费断线", "用户申请断线", "违章断线"};
constexpr std::array kCancel{"用户申请", "房屋拆迁", "长期不用"};

// Subscriber states as stored.
enum : qint8 {
    kRegistered = -3,
    kApplied = -2,
    kBuilding = -1,
    kAwaiting = 0,
    kActive = 1,
    kSuspended = 2,
    kMoved = 3,
    kTransferred = 4,
    kDisconnected = 5,
    kCancelled = 6,
    kCancelApplied = 7
};

enum FeeKind : qint8 { kInstallFee, kMaintenanceFee, kSuspendFee, kMoveFee, kTransferFee, kOutletFee };
const char* const kFeeWords[] = {"报装", "收取维护费", "报停", "迁户", "过户", "增减终端"};

enum ChangeKind : qint8 {
    kSuspend,
    kSuspendReopened,
    kMove,
    kTransfer,
    kOutlets,
    kDisconnect,
    kCancelDone,
    kCancelPending
};

struct Subscriber
{
    int bz = 0;  // julian day of installation
    int end = 0; // julian day the subscriber left the active state (states 2 to 7)
    int area = 0;
    int pred = -1; // the subscriber this one continues (move or transfer), by plan index
    qint64 id = 0;
    qint64 yeFen = 0;
    qint8 state = kActive;
    qint8 category = 0;
    qint8 plan = 0; // maintenance paid 0 monthly, 1 quarterly, 2 yearly
    qint8 payDay = 1;
    qint8 outlets = 1;
    quint32 nameSeed = 0;
    quint32 addrSeed = 0;
};

struct FeeEvent
{
    int day;
    int sub;
    qint8 kind;
    qint64 fen; // maintenance amount for the period; other kinds take their standards
    bool operator<(const FeeEvent& o) const
    {
        return std::tie(day, sub, kind) < std::tie(o.day, o.sub, o.kind);
    }
};

struct Change
{
    int day;
    int sub;
    qint8 kind;
    int other = -1; // successor of a move or transfer; reopening day of a reopened suspension
    qint64 id = 0;
    bool operator<(const Change& o) const
    {
        return std::tie(day, sub, kind) < std::tie(o.day, o.sub, o.kind);
    }
};

struct Order
{
    int day;
    int seq; // tie-breaker: creation order
    qint8 state;
    QString type;
    qint64 objId;
    qint64 id = 0;
    bool operator<(const Order& o) const { return std::tie(day, seq) < std::tie(o.day, o.seq); }
};

struct Standard
{
    QString item;
    QString unit;
    qint64 fen;
};

QString fenText(qint64 fen)
{
    const qint64 a = fen < 0 ? -fen : fen;
    return QStringLiteral("%1%2.%3")
        .arg(fen < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// One prepared insert, bound by position and run once per row.
class Inserter
{
public:
    // `columns` separated by commas.
    Inserter(const QString& connection, const QString& table, const QString& columns)
        : m_query(QSqlDatabase::database(connection, false)), m_table(table)
    {
        QStringList marks;
        for (qsizetype i = 0; i <= columns.count(u','); ++i)
            marks << QStringLiteral("?");
        m_sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns, marks.join(u','));
        if (!m_query.prepare(m_sql))
            throw TDbError(m_query.lastError().text(), m_sql, m_query.lastError().databaseText());
    }
    template <typename... A> void Row(const A&... values)
    {
        int i = 0;
        (m_query.bindValue(i++, QVariant(values)), ...);
        if (!m_query.exec())
            throw TDbError(m_query.lastError().text(), m_sql, m_query.lastError().databaseText());
        ++m_rows;
    }
    qint64 Rows() const { return m_rows; }

private:
    QSqlQuery m_query;
    QString m_table;
    QString m_sql;
    qint64 m_rows = 0;
};

struct CountedKey
{
    const char* table;
    const char* key;
};

constexpr std::array kCounted{CountedKey{"DEZU_YW_YHGL", "YHGL_ID"},
                              CountedKey{"DEZU_YW_SFRECORD", "SFRECORD_ID"},
                              CountedKey{"DEZU_YW_SFJJ", "SFJJ_ID"},
                              CountedKey{"DEZU_YW_FPGL", "FPGL_ID"},
                              CountedKey{"DEZU_YW_RJGL", "RJGL_ID"},
                              CountedKey{"DEZU_YW_SGGL", "SGGL_ID"},
                              CountedKey{"DEZU_YW_SGGL_YWCL", "SGGL_YWCL_ID"},
                              CountedKey{"DEZU_YW_BTKTGL", "BTKTGL_ID"},
                              CountedKey{"DEZU_YW_YHBGGL", "YHBGGL_ID"},
                              CountedKey{"DEZU_YW_ZJZDGL", "ZJZDGL_ID"},
                              CountedKey{"DEZU_YW_DXGL", "DXGL_ID"},
                              CountedKey{"DEZU_YW_XHGL", "XHGL_ID"},
                              CountedKey{"DEZU_Jb_Tree", "MeId"},
                              CountedKey{"Jb_AreaTree", "meid"}};

} // namespace

struct TDataGenerator::Impl
{
    TZqADOConnection& db;
    Options options;
    Rng rng;
    QString connection;
    int today = 0;
    int windowStart = 0;
    Counts counts;

    QStringList categories;                    // YHLB by index
    QList<int> categoryWeights;                // per mille
    QHash<QString, QList<Standard>> standards; // "YWLB|YHLB" -> items
    QHash<int, QString> dateTexts;
    QList<QPair<qint64, QString>> areas; // leaf node id, full path
    std::vector<Subscriber> subs;
    QHash<QString, qint64> nextKey; // table -> next free key

    Impl(TZqADOConnection& c, const Options& o) : db(c), options(o), rng(o.seed) {}

    void Progress(const QString& text)
    {
        if (options.progress)
            options.progress(text);
    }

    const QString& Date(int day)
    {
        auto it = dateTexts.find(day);
        if (it == dateTexts.end())
            it = dateTexts.insert(day, QDate::fromJulianDay(day).toString(QStringLiteral("yyyy-MM-dd")));
        return it.value();
    }

    qint64 Take(const char* table) { return nextKey[QLatin1String(table)]++; }

    void Exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        if (!q.exec(sql))
            throw TDbError(q.lastError().text(), sql, q.lastError().databaseText());
    }

    QVariant Scalar(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        if (!q.exec(sql))
            throw TDbError(q.lastError().text(), sql, q.lastError().databaseText());
        return q.next() ? q.value(0) : QVariant();
    }

    void ReadBasicData()
    {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        q.exec(QStringLiteral("select YHLB from DEZU_JB_YHLBGL where IS_USE=1 order by YHLBGL_ID"));
        while (q.next())
            categories << q.value(0).toString();
        if (categories.isEmpty())
            throw TDbError(QStringLiteral("没有用户类别，请先安装基础资料。"));
        // Households first; the rest share what is left.
        for (int i = 0; i < categories.size(); ++i)
            categoryWeights << (i == 0 ? 850 : i == 1 ? 70 : i == 2 ? 50 : 30);
        q.exec(QStringLiteral("select YWLB, YHLB, XMMC, JJDW, NEWBZ from V_DEZU_JB_SFBB_FZ "
                              "order by YWLBID_FZ, YHLBID_FZ, SFBZID_FZ"));
        while (q.next()) {
            const qint64 fen = qRound64(q.value(4).toDouble() * 100.0);
            standards[q.value(0).toString() + u'|' + q.value(1).toString()].append(
                {q.value(2).toString(), q.value(3).toString(), fen});
        }
        for (const CountedKey& c : kCounted)
            nextKey[QLatin1String(c.table)] = Scalar(QStringLiteral("select coalesce(max(%1),0)+1 from %2")
                                                         .arg(QLatin1String(c.key), QLatin1String(c.table)))
                                                  .toLongLong();
    }

    int PickCategory()
    {
        int r = rng.Below(1000);
        for (int i = 0; i < categoryWeights.size(); ++i) {
            r -= categoryWeights[i];
            if (r < 0)
                return i;
        }
        return 0;
    }

    void MakeAreas()
    {
        const QVariant rootValue =
            Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"));
        const QString rootName =
            rootValue.isValid() ? Scalar(QStringLiteral("select NoteName from DEZU_Jb_Tree where MeId=%1")
                                             .arg(rootValue.toLongLong()))
                                      .toString()
                                : QStringLiteral("本市");
        qint64 root = rootValue.toLongLong();
        qint64 next = std::max(nextKey.value(QStringLiteral("DEZU_Jb_Tree")),
                               nextKey.value(QStringLiteral("Jb_AreaTree")));
        Inserter tree(connection, QStringLiteral("DEZU_Jb_Tree"),
                      QStringLiteral("MeId,ParentId,NoteName,sBz,TreeFlag"));
        Inserter area(connection, QStringLiteral("Jb_AreaTree"), QStringLiteral("meid,ParentId,NoteName"));
        if (!rootValue.isValid()) {
            root = next++;
            tree.Row(root, 0, rootName, QStringLiteral("服务区域"), QStringLiteral("AREA"));
        }
        const qint64 areaRoot =
            Scalar(QStringLiteral("select meid from Jb_AreaTree where ParentId=0")).toLongLong();
        for (const char* district : kDistricts) {
            const qint64 d = next++;
            tree.Row(d, root, QString::fromUtf8(district), QString(), QStringLiteral("AREA"));
            area.Row(d, areaRoot, QString::fromUtf8(district));
            for (const char* community : kCommunities) {
                const qint64 c = next++;
                tree.Row(c, d, QString::fromUtf8(community), QString(), QStringLiteral("AREA"));
                area.Row(c, d, QString::fromUtf8(community));
                areas.append({c, rootName + QString::fromUtf8(district) + QString::fromUtf8(community)});
            }
        }
        nextKey[QStringLiteral("DEZU_Jb_Tree")] = next;
        nextKey[QStringLiteral("Jb_AreaTree")] = next;
        counts.areas = tree.Rows();
    }

    // The register: states, dates and plans, then keys in installation order.
    void PlanSubscribers()
    {
        const int n = options.subscribers;
        subs.reserve(size_t(n));
        const int window = today - windowStart;
        while (int(subs.size()) < n) {
            Subscriber s;
            const int r = rng.Below(1000);
            s.state = r < 10    ? kRegistered
                      : r < 18  ? kApplied
                      : r < 26  ? kBuilding
                      : r < 32  ? kAwaiting
                      : r < 840 ? kActive
                      : r < 890 ? kSuspended
                      : r < 910 ? kMoved
                      : r < 930 ? kTransferred
                      : r < 950 ? kDisconnected
                      : r < 990 ? kCancelled
                                : kCancelApplied;
            s.category = qint8(PickCategory());
            s.plan = qint8(rng.Below(10) < 4 ? 0 : rng.Below(2) + 1);
            s.payDay = qint8(1 + rng.Below(31));
            s.outlets = qint8(s.category >= 2 ? 2 + rng.Below(20) : 1 + (rng.Chance(0.2) ? rng.Below(3) : 0));
            s.area = rng.Below(int(areas.size()));
            s.nameSeed = quint32(rng.Next());
            s.addrSeed = quint32(rng.Next());
            // A move or transfer needs room for the subscriber record it opens.
            if ((s.state == kMoved || s.state == kTransferred) && int(subs.size()) + 2 > n)
                s.state = kActive;
            if (s.state <= kAwaiting) {
                s.bz = today - rng.Below(60);
            } else if (s.state == kActive) {
                s.bz =
                    rng.Chance(0.75) ? windowStart - 1 - rng.Below(9 * 365) : windowStart + rng.Below(window);
                if (rng.Chance(0.05))
                    s.yeFen = 50 * (1 + rng.Below(100));
            } else {
                s.bz = windowStart - 31 - rng.Below(9 * 365);
                s.end = windowStart + rng.Below(window);
            }
            subs.push_back(s);
            if (s.state == kMoved || s.state == kTransferred) {
                Subscriber next = subs.back();
                next.pred = int(subs.size()) - 1;
                next.state = kActive;
                next.bz = s.end;
                next.end = 0;
                next.yeFen = 0;
                if (s.state == kMoved)
                    next.area = rng.Below(int(areas.size()));
                else
                    next.nameSeed = quint32(rng.Next());
                next.addrSeed = s.state == kMoved ? quint32(rng.Next()) : s.addrSeed;
                subs.push_back(next);
            }
        }
        // Keys follow the installation dates, as a register in use draws them.
        std::vector<int> order(subs.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return subs[a].bz < subs[b].bz; });
        const qint64 first = nextKey.value(QStringLiteral("DEZU_YW_YHGL"));
        for (size_t rank = 0; rank < order.size(); ++rank)
            subs[order[rank]].id = first + qint64(rank);
        nextKey[QStringLiteral("DEZU_YW_YHGL")] = first + qint64(subs.size());
        // Rows are written in key order.
        std::vector<Subscriber> sorted(subs.size());
        std::vector<int> where(subs.size());
        for (size_t rank = 0; rank < order.size(); ++rank)
            where[order[rank]] = int(rank);
        for (size_t i = 0; i < subs.size(); ++i) {
            Subscriber s = subs[i];
            if (s.pred >= 0)
                s.pred = where[s.pred];
            sorted[where[i]] = s;
        }
        subs.swap(sorted);
    }

    QString Name(const Subscriber& s) const
    {
        quint32 v = s.nameSeed;
        if (s.category == 2)
            return QString::fromUtf8(kUnits[v % kUnits.size()]) + QString::number(v / 7 % 90 + 10);
        if (s.category == 3)
            return QString::fromUtf8(kHotels[v % kHotels.size()]) + QString::number(v / 7 % 90 + 10);
        QString name = QString::fromUtf8(kSurnames[v % kSurnames.size()]);
        v /= quint32(kSurnames.size());
        name += QString::fromUtf8(kGiven[v % kGiven.size()]);
        v /= quint32(kGiven.size());
        if (v % 3 != 0)
            name += QString::fromUtf8(kGiven[(v / 3) % kGiven.size()]);
        return name;
    }

    QString Address(const Subscriber& s) const
    {
        const quint32 v = s.addrSeed;
        return areas[s.area].second + QStringLiteral("%1栋%2单元%3室")
                                          .arg(v % 40 + 1)
                                          .arg(v / 40 % 6 + 1)
                                          .arg((v / 240 % 18 + 1) * 100 + v / 4320 % 4 + 1);
    }

    void WriteSubscribers()
    {
        Inserter ins(
            connection, QStringLiteral("DEZU_YW_YHGL"),
            QStringLiteral("YHGL_ID,YH_NO,YH_NAME,BZDZ,SFZHM,LXDH,YHLB,BZCS,YXCS,BZ_DATE,QYID_YHGL,JBR,"
                           "STATE,YE,REMARK"));
        for (size_t i = 0; i < subs.size(); ++i) {
            const Subscriber& s = subs[i];
            const quint64 r = rng.Next();
            const QString id18 = QStringLiteral("%1%2%3")
                                     .arg(110100 + int(r % 9000))
                                     .arg(QDate::fromJulianDay(s.bz - 7000 - int(r / 9000 % 15000))
                                              .toString(QStringLiteral("yyyyMMdd")))
                                     .arg(int(r / 135000000 % 10000), 4, 10, QLatin1Char('0'));
            const QString phone = QStringLiteral("1%1%2")
                                      .arg(3 + int(r / 7 % 6))
                                      .arg(qint64(r / 77 % 1000000000LL), 9, 10, QLatin1Char('0'));
            const QString remark =
                s.pred >= 0
                    ? QStringLiteral("由用户%1%2转入")
                          .arg(SubscriberNo(subs[s.pred].id),
                               subs[s.pred].state == kMoved ? QStringLiteral("迁户") : QStringLiteral("过户"))
                    : QString();
            ins.Row(s.id, SubscriberNo(s.id), Name(s), Address(s), id18, phone, categories[s.category],
                    int(s.outlets), int(s.outlets), Date(s.bz), areas[s.area].first,
                    QString::fromUtf8(kClerks[r % kClerks.size()]), int(s.state), fenText(s.yeFen), remark);
        }
        counts.subscribers = ins.Rows();
    }

    // Change records, with the orders that carried them out.
    void WriteChanges(std::vector<Order>& orders, std::vector<FeeEvent>& fees)
    {
        std::vector<Change> changes;
        for (size_t i = 0; i < subs.size(); ++i) {
            const Subscriber& s = subs[i];
            const int sub = int(i);
            switch (s.state) {
            case kSuspended:
                changes.push_back({s.end, sub, kSuspend});
                fees.push_back({s.end, sub, kSuspendFee, 0});
                break;
            case kMoved:
            case kTransferred:
                changes.push_back({s.end, sub, s.state == kMoved ? kMove : kTransfer});
                fees.push_back({s.end, sub, s.state == kMoved ? kMoveFee : kTransferFee, 0});
                break;
            case kDisconnected:
                changes.push_back({s.end, sub, kDisconnect});
                break;
            case kCancelled:
                changes.push_back({s.end, sub, kCancelDone});
                break;
            case kCancelApplied:
                changes.push_back({s.end, sub, kCancelPending});
                break;
            case kActive:
                if (s.bz < windowStart && rng.Chance(0.02)) {
                    const int day = windowStart + rng.Below(today - windowStart - 60);
                    changes.push_back({day, sub, kSuspendReopened, day + 20 + rng.Below(40)});
                }
                if (rng.Chance(0.03) && s.bz < today - 30) {
                    const int day = std::max(s.bz, windowStart) + 1 +
                                    rng.Below(std::max(1, today - std::max(s.bz, windowStart) - 1));
                    changes.push_back({day, sub, kOutlets});
                    fees.push_back({day, sub, kOutletFee, 0});
                }
                break;
            default:
                break;
            }
        }
        // Successors of moves and transfers, found by their predecessor.
        QHash<int, int> successor;
        for (size_t i = 0; i < subs.size(); ++i) {
            if (subs[i].pred >= 0)
                successor.insert(subs[i].pred, int(i));
        }
        std::sort(changes.begin(), changes.end());

        Inserter bt(connection, QStringLiteral("DEZU_YW_BTKTGL"),
                    QStringLiteral(
                        "BTKTGL_ID,YHID_BTKT,BT_DATE,BT_CS,BT_JBR,BT_REMARK,KT_DATE,KT_CS,KT_JBR,KT_REMARK,"
                        "STATE"));
        Inserter bg(connection, QStringLiteral("DEZU_YW_YHBGGL"),
                    QStringLiteral("YHBGGL_ID,YWLX,STATE,YHID_OLD,YHID_NEW,SQ_DATE,SQR,JBR,BG_REMARK"));
        Inserter zj(connection, QStringLiteral("DEZU_YW_ZJZDGL"),
                    QStringLiteral("ZJZDGL_ID,YHID_ZJZDGL,CS_OLD,CS_NEW,SQ_DATE,SQR,JBR,REMARK,STATE"));
        Inserter dx(connection, QStringLiteral("DEZU_YW_DXGL"),
                    QStringLiteral("DXGL_ID,YHID_DXGL,DXLX,DX_DATE,SQR,JBR,REMARK,STATE"));
        Inserter xh(connection, QStringLiteral("DEZU_YW_XHGL"),
                    QStringLiteral("XHGL_ID,YHID_XHGL,XHLX,SQ_DATE,SQR,JBR,REMARK,STATE"));
        int seq = 0;
        for (const Change& c : changes) {
            const Subscriber& s = subs[c.sub];
            const QString clerk = QString::fromUtf8(kClerks[rng.Below(int(kClerks.size()))]);
            const QString name = Name(s);
            switch (c.kind) {
            case kSuspend:
            case kSuspendReopened: {
                const qint64 id = Take("DEZU_YW_BTKTGL");
                const bool reopened = c.kind == kSuspendReopened;
                bt.Row(id, s.id, Date(c.day), int(s.outlets), clerk, QStringLiteral("用户申请报停"),
                       reopened ? QVariant(Date(c.other)) : QVariant(),
                       reopened ? QVariant(int(s.outlets)) : QVariant(),
                       reopened ? QVariant(clerk) : QVariant(), QString(), 1);
                orders.push_back({c.day, seq++, 3, QStringLiteral("报停办理施工"), id});
                if (reopened)
                    orders.push_back({c.other, seq++, 3, QStringLiteral("报停办理施工"), id});
                break;
            }
            case kMove:
            case kTransfer: {
                const qint64 id = Take("DEZU_YW_YHBGGL");
                const int next = successor.value(c.sub, -1);
                bg.Row(id, c.kind == kMove ? QStringLiteral("迁户") : QStringLiteral("过户"), 1, s.id,
                       next >= 0 ? subs[next].id : 0, Date(c.day), name, clerk, QString());
                orders.push_back(
                    {c.day, seq++, 3,
                     c.kind == kMove ? QStringLiteral("迁户办理施工") : QStringLiteral("过户办理施工"), id});
                break;
            }
            case kOutlets: {
                const qint64 id = Take("DEZU_YW_ZJZDGL");
                zj.Row(id, s.id, int(s.outlets), int(s.outlets) + 1, Date(c.day), name, clerk, QString(), 1);
                orders.push_back({c.day, seq++, 3, QStringLiteral("增减终端施工"), id});
                break;
            }
            case kDisconnect: {
                const qint64 id = Take("DEZU_YW_DXGL");
                dx.Row(id, s.id, QString::fromUtf8(kDisconnectKinds[rng.Below(int(kDisconnectKinds.size()))]),
                       Date(c.day), name, clerk, QString(), 1);
                orders.push_back({c.day, seq++, 3, QStringLiteral("断线办理施工"), id});
                break;
            }
            case kCancelDone:
            case kCancelPending: {
                const qint64 id = Take("DEZU_YW_XHGL");
                const bool done = c.kind == kCancelDone;
                xh.Row(id, s.id, QString::fromUtf8(kCancel[rng.Below(int(kCancel.size()))]), Date(c.day),
                       name, clerk, QString(), done ? 1 : -1);
                if (done)
                    orders.push_back({c.day, seq++, 3, QStringLiteral("消户办理施工"), id});
                break;
            }
            }
        }
        counts.changes = bt.Rows() + bg.Rows() + zj.Rows() + dx.Rows() + xh.Rows();

        // Installation orders: every subscriber whose construction was applied for.
        for (size_t i = 0; i < subs.size(); ++i) {
            const Subscriber& s = subs[i];
            if (s.state == kRegistered || s.pred >= 0)
                continue;
            const qint8 state = s.state == kApplied    ? 0
                                : s.state == kBuilding ? 1
                                : s.state == kAwaiting ? 2
                                                       : 3;
            orders.push_back({s.bz, seq++, state, QStringLiteral("报装施工"), s.id});
        }
    }

    void WriteOrders(std::vector<Order>& orders)
    {
        std::stable_sort(orders.begin(), orders.end());
        Inserter ins(
            connection, QStringLiteral("DEZU_YW_SGGL"),
            QStringLiteral("SGGL_ID,SG_NO,SGLX,OBJ_ID,STATE,SQR,SQ_DATE,SQ_REMARK,SG_TEAM,SGR,PGJBR,PG_DATE,"
                           "SG_REMARK,HD_REMARK,HDR,HD_DATE,YS_REMARK,YSR,YS_DATE"));
        Inserter notes(connection, QStringLiteral("DEZU_YW_SGGL_YWCL"),
                       QStringLiteral("SGGL_YWCL_ID,SGGLID_YWCL,YWLX,YW_REMARK,YWJBR,JB_DATE"));
        for (Order& o : orders) {
            o.id = Take("DEZU_YW_SGGL");
            const QString clerk = QString::fromUtf8(kClerks[rng.Below(int(kClerks.size()))]);
            const QString team = QString::fromUtf8(kWorkers[rng.Below(int(kWorkers.size()))]);
            const int pg = std::min(today, o.day + rng.Below(3));
            const int hd = std::min(today, pg + 1 + rng.Below(4));
            const int ys = std::min(today, hd + rng.Below(3));
            const bool dispatched = o.state >= 1;
            const bool returned = o.state >= 2;
            const bool done = o.state >= 3;
            auto when = [this](bool set, int day) { return set ? QVariant(Date(day)) : QVariant(); };
            auto text = [](bool set, const QString& t) { return set ? QVariant(t) : QVariant(); };
            ins.Row(o.id, QStringLiteral("SG%1").arg(o.id, 8, 10, QLatin1Char('0')), o.type, o.objId,
                    int(o.state), clerk, Date(o.day), QString(), text(dispatched, team),
                    text(dispatched, team), text(dispatched, clerk), when(dispatched, pg), QVariant(),
                    text(returned, QStringLiteral("完工")), text(returned, team), when(returned, hd),
                    text(done, QStringLiteral("验收合格")), text(done, clerk), when(done, ys));
            if (o.type == QStringLiteral("报装施工") && done)
                notes.Row(Take("DEZU_YW_SGGL_YWCL"), o.id, QStringLiteral("报装施工验收"),
                          QStringLiteral("验收合格"), clerk, Date(ys));
            else if (o.state == 0 && rng.Chance(0.3))
                notes.Row(Take("DEZU_YW_SGGL_YWCL"), o.id, QStringLiteral("报装施工催办"),
                          QStringLiteral("用户催办"), clerk,
                          Date(today - rng.Below(std::max(1, today - o.day + 1))));
        }
        counts.orders = ins.Rows();
        counts.orderNotes = notes.Rows();
    }

    // Maintenance fees paid over the window, by each subscriber's plan.
    void PlanMaintenance(std::vector<FeeEvent>& fees)
    {
        for (size_t i = 0; i < subs.size(); ++i) {
            const Subscriber& s = subs[i];
            if (s.state <= kAwaiting)
                continue;
            const QList<Standard> items =
                standards.value(QStringLiteral("收取维护费|") + categories[s.category]);
            if (items.isEmpty())
                continue;
            const qint64 yearly = items.first().fen;
            const int months = s.plan == 0 ? 1 : s.plan == 1 ? 3 : 12;
            const qint64 fen = yearly * months / 12;
            const int from = std::max(s.bz + 1, windowStart);
            const int stop = s.state == kActive ? today + 1 : s.end;
            QDate month = QDate::fromJulianDay(from);
            month = QDate(month.year(), month.month(), 1);
            for (;; month = month.addMonths(months)) {
                const int day =
                    int(QDate(month.year(), month.month(), std::min<int>(s.payDay, month.daysInMonth()))
                            .toJulianDay());
                if (day >= stop)
                    break;
                if (day >= from)
                    fees.push_back({day, int(i), kMaintenanceFee, fen});
            }
        }
    }

    void WriteFees(std::vector<FeeEvent>& fees)
    {
        for (size_t i = 0; i < subs.size(); ++i) {
            if (subs[i].pred < 0)
                fees.push_back({subs[i].bz, int(i), kInstallFee, 0});
        }
        std::sort(fees.begin(), fees.end());
        Progress(QStringLiteral("费用记录 %1 条").arg(fees.size()));

        Inserter rec(
            connection, QStringLiteral("DEZU_YW_SFRECORD"),
            QStringLiteral("SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_JBR,SF_DATE,KP_FLAG,Yw_Type,RJ_ID"));
        Inserter item(
            connection, QStringLiteral("DEZU_YW_SFJJ"),
            QStringLiteral("SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,JJDW_SFJJ,JJBZ_SFJJ,YSJE,JMJE,"
                           "JMYJ,SFBM,YWLB,JJ_JBR,SF_FLAG"));
        Inserter inv(connection, QStringLiteral("DEZU_YW_FPGL"),
                     QStringLiteral("FPGL_ID,OBJ_TYPE,OBJ_ID,FP_NO,KPJE,KP_DATE,CPR,YX_FLAG,REMARK"));
        Inserter rj(connection, QStringLiteral("DEZU_YW_RJGL"),
                    QStringLiteral("RJGL_ID,RJ_DATE,RJ_JBR,HJJE,HJCOUNT,REMARK"));

        int day = -1;
        qint64 rjId = 0;
        qint64 dayFen = 0;
        qint64 dayCount = 0;
        auto closeDay = [&]() {
            if (rjId > 0 && dayCount > 0)
                rj.Row(rjId, Date(day), QString::fromUtf8(kClerks[0]), fenText(dayFen), dayCount, QString());
        };
        for (const FeeEvent& e : fees) {
            if (e.day != day) {
                closeDay();
                day = e.day;
                rjId = day < today ? Take("DEZU_YW_RJGL") : 0;
                dayFen = 0;
                dayCount = 0;
            }
            const Subscriber& s = subs[e.sub];
            const QString word = QString::fromUtf8(kFeeWords[e.kind]);
            QList<Standard> items = standards.value(word + u'|' + categories[s.category]);
            if (items.isEmpty())
                continue;
            if (e.kind == kMaintenanceFee)
                items = {Standard{items.first().item, items.first().unit, e.fen}};
            const qint64 id = Take("DEZU_YW_SFRECORD");
            const QString clerk = QString::fromUtf8(kClerks[rng.Below(int(kClerks.size()))]);
            qint64 total = 0;
            for (int x = 0; x < items.size(); ++x) {
                const Standard& st = items[x];
                item.Row(Take("DEZU_YW_SFJJ"), id, s.id, x + 1, st.item, st.unit, fenText(st.fen),
                         fenText(st.fen), QStringLiteral("0.00"), QString(), QString(), word, clerk, 0);
                total += st.fen;
            }
            const int way = rng.Below(100);
            const QString sffs = way < 88   ? QStringLiteral("现金")
                                 : way < 95 ? QStringLiteral("转帐")
                                            : QStringLiteral("自动");
            const bool invoice = rng.Chance(0.35);
            rec.Row(id, s.id, fenText(total), sffs, clerk, Date(e.day), invoice ? 1 : 0, word,
                    rjId > 0 ? QVariant(rjId) : QVariant());
            if (invoice) {
                const qint64 fp = Take("DEZU_YW_FPGL");
                inv.Row(fp, word, id, QString::number(10000000 + fp), fenText(total), Date(e.day), Name(s), 1,
                        QString());
            }
            dayFen += total;
            ++dayCount;
        }
        closeDay();
        counts.feeRecords = rec.Rows();
        counts.feeItems = item.Rows();
        counts.invoices = inv.Rows();
        counts.settlements = rj.Rows();
    }

    void WriteCounters()
    {
        for (const CountedKey& c : kCounted) {
            const QString table = QString::fromLatin1(c.table).toUpper();
            const QString key = QString::fromLatin1(c.key).toUpper();
            const qint64 last = nextKey.value(QLatin1String(c.table)) - 1;
            for (const auto& [counter, tcol, kcol, vcol] :
                 {std::array<const char*, 4>{"Zq_Db_TbIdData", "TbName", "IdName", "CurId"},
                  std::array<const char*, 4>{"ZQS_SYS_ID", "IDTable", "IDName", "IDValue"}}) {
                QSqlQuery q(QSqlDatabase::database(connection, false));
                const QString sql =
                    QStringLiteral("insert into %1 (%2,%3,%4) values (?,?,?) on conflict(%2,%3) do "
                                   "update set %4=max(%4,excluded.%4)")
                        .arg(QLatin1String(counter), QLatin1String(tcol), QLatin1String(kcol),
                             QLatin1String(vcol));
                q.prepare(sql);
                q.bindValue(0, table);
                q.bindValue(1, key);
                q.bindValue(2, last);
                if (!q.exec())
                    throw TDbError(q.lastError().text(), sql, q.lastError().databaseText());
            }
        }
    }

    // The subscriber's latest maintenance-fee date, which the triggers keep: his own, and along
    // his moves and transfers for a subscriber that replaced another.
    void FillLatestMaintenance()
    {
        Exec(QStringLiteral("update DEZU_YW_YHGL set WHF_LAST_DATE = m.D from (select YHID_SFRECORD as Y, "
                            "max(SF_DATE) as D from DEZU_YW_SFRECORD where Yw_Type = '收取维护费' group by "
                            "YHID_SFRECORD) m where m.Y = DEZU_YW_YHGL.YHGL_ID"));
        Exec(QStringLiteral(
            "update DEZU_YW_YHGL set WHF_LAST_DATE = (select v.LAST_SF_DATE from V_DEZU_YW_YHGL v "
            "where v.YHGL_ID = DEZU_YW_YHGL.YHGL_ID) where YHGL_ID in (select YHID_NEW from "
            "DEZU_YW_YHBGGL)"));
    }

    Counts Run()
    {
        connection = db.ConnectionName();
        db.Open();
        const QDate ref = options.today.isValid() ? options.today : QDate::currentDate();
        today = int(ref.toJulianDay());
        windowStart = int(ref.addYears(-std::max(1, options.years)).toJulianDay());

        ReadBasicData();
        if (Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toLongLong() > 0)
            throw TDbError(QStringLiteral("数据库中已有用户资料，生成程序只填充新数据库。"));

        // Secondary indexes are built once after the load instead of row by row.
        QStringList tables;
        for (const CountedKey& c : kCounted)
            tables << QStringLiteral("'%1'").arg(QLatin1String(c.table));
        // Triggers too: they keep derived columns, which are filled once after the load.
        QList<QPair<QString, QString>> indexes;
        QList<QPair<QString, QString>> triggers;
        {
            QSqlQuery q(QSqlDatabase::database(connection, false));
            q.exec(QStringLiteral("select name, sql, type from sqlite_master where type in "
                                  "('index','trigger') and sql is not "
                                  "null and tbl_name in (%1) collate nocase order by name")
                       .arg(tables.join(u',')));
            while (q.next()) {
                auto& list = q.value(2).toString() == QLatin1String("trigger") ? triggers : indexes;
                list.append({q.value(0).toString(), q.value(1).toString()});
            }
        }
        const QString sync = Scalar(QStringLiteral("PRAGMA synchronous")).toString();
        const QString journal = Scalar(QStringLiteral("PRAGMA journal_mode")).toString();
        Scalar(QStringLiteral("PRAGMA journal_mode=OFF"));
        Exec(QStringLiteral("PRAGMA synchronous=OFF"));
        Exec(QStringLiteral("PRAGMA cache_size=-262144"));
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            for (const auto& index : std::as_const(indexes))
                Exec(QStringLiteral("drop index %1").arg(index.first));
            for (const auto& trigger : std::as_const(triggers))
                Exec(QStringLiteral("drop trigger %1").arg(trigger.first));

            Progress(QStringLiteral("区域"));
            MakeAreas();
            Progress(QStringLiteral("用户 %1 户").arg(options.subscribers));
            PlanSubscribers();
            WriteSubscribers();
            Progress(QStringLiteral("变更资料与施工单"));
            std::vector<Order> orders;
            std::vector<FeeEvent> fees;
            WriteChanges(orders, fees);
            WriteOrders(orders);
            orders.clear();
            orders.shrink_to_fit();
            Progress(QStringLiteral("维护费"));
            PlanMaintenance(fees);
            WriteFees(fees);
            fees.clear();
            fees.shrink_to_fit();
            WriteCounters();
            Progress(QStringLiteral("索引"));
            for (const auto& index : std::as_const(indexes))
                Exec(index.second);
            FillLatestMaintenance();
            for (const auto& trigger : std::as_const(triggers))
                Exec(trigger.second);
            Exec(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                Exec(QStringLiteral("ROLLBACK"));
            } catch (const TDbError&) {
            }
            throw;
        }
        Exec(QStringLiteral("PRAGMA synchronous=%1").arg(sync.toInt()));
        Scalar(QStringLiteral("PRAGMA journal_mode=%1")
                   .arg(journal.isEmpty() ? QStringLiteral("WAL") : journal));
        return counts;
    }
};

TDataGenerator::TDataGenerator(TZqADOConnection& db, const Options& options) : d(new Impl(db, options)) {}

TDataGenerator::~TDataGenerator()
{
    delete d;
}

TDataGenerator::Counts TDataGenerator::Run()
{
    return d->Run();
}

QString TDataGenerator::SubscriberNo(qint64 n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

QStringList TDataGenerator::CountedKeys()
{
    QStringList keys;
    for (const CountedKey& c : kCounted)
        keys << QLatin1String(c.table) + u'.' + QLatin1String(c.key);
    return keys;
}

void TDataGenerator::RemoveDatabase(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral(".check"), QStringLiteral(".closed")})
        QFile::remove(file + suffix);
}
