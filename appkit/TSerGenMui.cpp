/*
 * Copies rows of a search result into a cached query, following the mappings that
 * sys\ADDDATA_MUI.ini holds under the item flag. The constructor reads the copy mapping, the
 * defaults and the filter columns once. AddCurrent and AddAll check that every mapped column
 * exists and skip rows whose filter value already appears in the cached query. They then append a
 * row and renumber the sequence column when one is named, and RemoveCurrent deletes a row and
 * renumbers the same way.
 */
#include "TSerGenMui.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TADOCachedControl.h"
#include "TIniFile.h"
#include "TUtils.h"

namespace {

const QString kDefault = QStringLiteral("默认值");

QString FieldText(const DataSet& result, const QString& field)
{
    return result.Value(field).toString();
}

} // namespace

TSerGenMui::TSerGenMui(TADOCachedControl* query, const QString& xhFn, const QString& auNumFn,
                       const QString& auNumValue, const QString& itemFlag)
    : m_query(query), m_xhFn(xhFn), m_auNumFn(auNumFn), m_auNumValue(auNumValue), m_itemFlag(itemFlag)
{
    const TIniFile ini(TUtils::ResolvePath(QStringLiteral("sys\\ADDDATA_MUI.ini")));
    m_copy = ini.ReadSectionValues(itemFlag);
    m_default = ini.ReadSectionValues(itemFlag + QStringLiteral("_默认值"));
    m_filter = ini.ReadSectionValues(itemFlag + QStringLiteral("_过滤字段"));
    // The filter is on unless the flag section gives this item something other than "Y"; a missing
    // entry counts as "Y".
    m_filterOn =
        ini.ReadString(QStringLiteral("过滤标识"), itemFlag, QStringLiteral("Y")) == QStringLiteral("Y");
}

bool TSerGenMui::IsChosen(const DataSet& result) const
{
    // With the filter off or no filter columns, every row counts as new, so the same row can be
    // added twice.
    if (!m_filterOn || m_filter.isEmpty() || result.IsEmpty())
        return false;
    for (const auto& [cachedColumn, searchColumn] : m_filter) {
        const int column = m_query->FieldIndex(cachedColumn);
        // A pair whose column is missing on either side is skipped instead of failing the test.
        if (column < 0 || !result.HasField(searchColumn))
            continue;
        const QString wanted = FieldText(result, searchColumn);
        // Each filter pair scans every cached row, and a match on any one pair marks the row as
        // chosen.
        for (int row = 0; row < m_query->RecordCount(); ++row)
            if (m_query->RowValue(row, column).toString() == wanted)
                return true;
    }
    return false;
}

QString TSerGenMui::MissingColumn(const DataSet& result) const
{
    // The first missing column in mapping order is named, with the cached side checked before the
    // search side; default entries take nothing from the result, so their search side is not
    // checked.
    for (const auto& [cachedColumn, source] : m_copy) {
        if (m_query->FieldIndex(cachedColumn) < 0)
            return cachedColumn;
        if (source != kDefault && !result.HasField(source))
            return source;
    }
    if (!m_auNumFn.isEmpty() && m_query->FieldIndex(m_auNumFn) < 0)
        return m_auNumFn;
    return QString();
}

bool TSerGenMui::CheckColumns(const DataSet& result) const
{
    // A mapping naming a column that is not there would leave half a row behind.
    const QString missing = MissingColumn(result);
    if (missing.isEmpty())
        return true;
    Msg::Error(QStringLiteral("字段〖%1〗不存在，请检查%2的设置").arg(missing, m_itemFlag));
    return false;
}

bool TSerGenMui::AddCurrent(const DataSet& result)
{
    // The duplicate test runs before the column check, so a row that is already chosen is refused
    // without a message even when the mapping is broken.
    if (!result.Active() || result.IsEmpty() || result.Eof() || IsChosen(result) || !CheckColumns(result))
        return false;
    AddRow(result);
    return true;
}

void TSerGenMui::AddRow(const DataSet& result)
{
    QVariantHash values;
    // Each new row gets the fixed number value when a column is named for it; a copy entry for the
    // same column replaces it, because insert overwrites.
    if (!m_auNumFn.isEmpty())
        values.insert(m_auNumFn, m_auNumValue);
    for (const auto& [cachedColumn, source] : m_copy) {
        if (source != kDefault) {
            values.insert(cachedColumn, FieldText(result, source));
            continue;
        }
        // Default entries match the column case-insensitively; an empty constant leaves the column
        // unset, and if several match, the last non-empty one wins.
        for (const auto& [column, constant] : m_default)
            if (column.compare(cachedColumn, Qt::CaseInsensitive) == 0 && !constant.isEmpty())
                values.insert(cachedColumn, constant);
    }
    m_query->AppendRow(values);
    if (!m_xhFn.isEmpty())
        m_query->SetXh(m_xhFn);
}

int TSerGenMui::AddAll(DataSet& result, const std::function<void(int, int)>& progress)
{
    // Columns are checked once for the whole result, not for each row.
    if (!result.Active() || result.IsEmpty() || !CheckColumns(result))
        return 0;
    result.FetchAll();
    const int total = result.RecordCount();
    int added = 0;
    int visited = 0;
    for (result.First(); !result.Eof(); result.Next()) {
        // Rows added earlier in this loop are already in the cached query, so duplicates within
        // the result itself are skipped too.
        if (!IsChosen(result)) {
            AddRow(result);
            ++added;
        }
        ++visited;
        // Skipped rows also report progress, so visited reaches total.
        if (progress)
            progress(visited, total);
    }
    return added;
}

void TSerGenMui::RemoveCurrent()
{
    // With no current row, nothing is removed or renumbered.
    if (m_query->IsEmpty() || m_query->Eof())
        return;
    m_query->DeleteRow();
    if (!m_xhFn.isEmpty())
        m_query->SetXh(m_xhFn);
}

void TSerGenMui::MoveChosen(int row)
{
    m_query->MoveTo(row);
}
