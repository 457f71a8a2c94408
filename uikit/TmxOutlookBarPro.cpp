/*
 * Builds a bar of sliding pages, each a column of buttons, from an INI file and keeps a selection
 * mark either per page or once across the bar. InitOutLook clears the pages, then adds one
 * TmxHeader for each listed caption and one button for each key of that caption's section. Each
 * header inserts its buttons above a closing stretch and sends their clicks through Clicked.
 * Clicked moves the selection mark and then calls the bar's ItemClicked, which fires OnItemClick.
 * Each header holds its own selection state, but when AlwaysSelect is off, SetSelectedIndex
 * reaches every other header through the bar. A colour can be applied at once or deferred until
 * the bar is first shown.
 */
#include "TmxOutlookBarPro.h"

#include "TIniFile.h"

#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kHeaders = QStringLiteral("headers");
const QString kStatistics = QStringLiteral("TJ");

// Codes are trimmed and compared without regard to case, so " rb " is a radio button; an unknown
// or empty code falls back to a plain tool button.
TmxButtonKind KindOf(const QString& value)
{
    const QString upper = value.trimmed().toUpper();
    if (upper == QLatin1String("RB"))
        return bkRadioButton;
    if (upper == QLatin1String("CB"))
        return bkCheckBox;
    if (upper == QLatin1String("PB"))
        return bkPushButton;
    if (upper == QLatin1String("LB"))
        return bkLabel;
    return bkButton;
}

QAbstractButton* MakeButton(TmxButtonKind kind, const QString& caption, QWidget* parent)
{
    switch (kind) {
    case bkCheckBox:
        return new QCheckBox(caption, parent);
    case bkRadioButton: {
        auto* radio = new QRadioButton(caption, parent);
        // Turned off so that radio buttons in the same header do not uncheck one another; each
        // keeps its own checked state.
        radio->setAutoExclusive(false);
        return radio;
    }
    case bkPushButton:
        return new QPushButton(caption, parent);
    case bkLabel:
    case bkButton:
        break;
    }
    // Labels and plain buttons share this checkable tool button, and ShowSelection drives its
    // checked state as the selection mark.
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Text that is not an integer gives 0, so a missing or malformed image index picks image 0.
int IntValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QIcon IconAt(const QList<QIcon>& images, int index)
{
    return index >= 0 && index < images.size() ? images.at(index) : QIcon();
}

} // namespace

TmxHeader::TmxHeader(TmxOutlookBarPro* bar, const QString& caption)
    : QWidget(bar), m_bar(bar), m_caption(caption), m_column(new QVBoxLayout(this))
{
    m_column->addStretch();
}

void TmxHeader::SetAllowSelected(bool allow)
{
    if (allow == m_allowSelected)
        return;
    m_allowSelected = allow;
    // The mark is dropped both when allowing and when forbidding selection, so a header that stops
    // allowing selection shows no checked button.
    m_selectedIndex = -1;
    ShowSelection();
}

void TmxHeader::SetSelectedIndex(int index)
{
    if (!m_allowSelected)
        index = -1;
    // Clamping maps any index into -1..count-1: index 7 with three buttons becomes 2, and -5
    // becomes -1.
    index = qBound(-1, index, int(m_buttons.size()) - 1);
    // With one selection across the bar, every other header is cleared before this one is marked;
    // with AlwaysSelect, each header keeps its own mark.
    if (!m_bar->AlwaysSelect) {
        for (int i = 0; i < m_bar->HeaderCount(); ++i) {
            TmxHeader* other = m_bar->Header(i);
            if (other != this && other->m_selectedIndex != -1) {
                other->m_selectedIndex = -1;
                other->ShowSelection();
            }
        }
    }
    // A click has already toggled the checkable tool button, so checked states are reapplied even
    // when the index is unchanged; without this, clicking the selected button would uncheck it.
    if (index == m_selectedIndex) {
        ShowSelection();
        return;
    }
    m_selectedIndex = index;
    ShowSelection();
}

void TmxHeader::ClearSelectionMark()
{
    m_selectedIndex = -1;
    ShowSelection();
}

void TmxHeader::ShowSelection()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Check boxes, radio buttons and push buttons keep the state the user gave them; only tool
        // buttons show the mark.
        if (m_kinds.at(i) == bkButton || m_kinds.at(i) == bkLabel)
            m_buttons.at(i)->setChecked(i == m_selectedIndex);
    }
}

QAbstractButton* TmxHeader::AddButton(const QString& caption, TmxButtonKind kind, const QIcon& icon)
{
    QAbstractButton* button = MakeButton(kind, caption, this);
    button->setIcon(icon);
    // Inserting before the last layout item keeps the constructor's stretch at the bottom, so
    // buttons stack from the top in the order they are added.
    m_column->insertWidget(m_column->count() - 1, button);
    m_buttons << button;
    m_kinds << kind;
    connect(button, &QAbstractButton::clicked, this, [this, button] { Clicked(button); });
    return button;
}

void TmxHeader::Clicked(QAbstractButton* button)
{
    // The selection moves before the bar is told, so OnItemClick already sees the new
    // SelectedIndex.
    SetSelectedIndex(int(m_buttons.indexOf(button)));
    m_bar->ItemClicked(this, button);
}

TmxOutlookBarPro::TmxOutlookBarPro(QWidget* parent) : QToolBox(parent) {}

void TmxOutlookBarPro::SetColour(const QColor& colour)
{
    // An invalid colour leaves the palette untouched. Only the pages present now get the palette
    // set directly.
    if (!colour.isValid())
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    setAutoFillBackground(true);
    setPalette(palette);
    for (int i = 0; i < count(); ++i) {
        widget(i)->setAutoFillBackground(true);
        widget(i)->setPalette(palette);
    }
}

void TmxOutlookBarPro::ColourWhenShown(std::function<QColor()> colour)
{
    m_colourSource = std::move(colour);
}

void TmxOutlookBarPro::showEvent(QShowEvent* event)
{
    QToolBox::showEvent(event);
    if (!m_colourSource)
        return;
    // The source is moved into the timer and the member is emptied, so the colour is taken only on
    // the first show after ColourWhenShown. The timer is bound to the bar and does not fire if the
    // bar is destroyed first.
    QTimer::singleShot(100, this, [this, source = std::move(m_colourSource)] { SetColour(source()); });
    m_colourSource = nullptr;
}

TmxHeader* TmxOutlookBarPro::Header(int index) const
{
    // Returns null for an index out of range or for a page that is not a TmxHeader.
    return qobject_cast<TmxHeader*>(widget(index));
}

TmxHeader* TmxOutlookBarPro::AddHeader(const QString& caption)
{
    auto* header = new TmxHeader(this, caption);
    addItem(header, caption);
    return header;
}

void TmxOutlookBarPro::ClearHeaders()
{
    while (count() > 0) {
        QWidget* last = widget(count() - 1);
        // QToolBox::removeItem leaves the widget alive, so each page is deleted after it is
        // removed; working from the last page keeps the indexes of the remaining pages unchanged.
        removeItem(count() - 1);
        delete last;
    }
}

void TmxOutlookBarPro::ItemClicked(TmxHeader* header, QAbstractButton* button)
{
    if (OnItemClick)
        OnItemClick(button, indexOf(header), button->text());
}

void TmxOutlookBarPro::InitOutLook(const QString& fileName, const QList<QIcon>& images)
{
    ClearHeaders();
    const TIniFile ini(fileName);
    QStringList headers;
    // The custom section is tried first, and "headers" is used when HeadersStr is unset or its
    // section is empty.
    if (!HeadersStr.isEmpty())
        headers = ini.ReadSection(HeadersStr);
    if (headers.isEmpty())
        headers = ini.ReadSection(kHeaders);
    for (const QString& caption : std::as_const(headers)) {
        TmxHeader* header = AddHeader(caption);
        // The kind is always read from the "headers" section, even when the captions came from
        // HeadersStr. It is either the statistics code or an image index.
        const QString kind = ini.ReadString(kHeaders, caption);
        const bool statistics = kind == kStatistics;
        if (!statistics) {
            header->SetImageIndex(IntValue(kind));
            setItemIcon(indexOf(header), IconAt(images, header->ImageIndex()));
        }
        // In a normal header, each value is an image index for the button's icon.
        for (const auto& [item, value] : ini.ReadSectionValues(caption)) {
            if (!statistics) {
                header->AddButton(item, bkButton, IconAt(images, IntValue(value)));
                continue;
            }
            if (value.isEmpty()) {
                header->AddButton(item, bkButton, QIcon());
                continue;
            }
            const TmxButtonKind buttonKind = KindOf(value);
            QAbstractButton* button = header->AddButton(item, buttonKind, QIcon());
            // Statistics entries with a kind code get a hand cursor, the item text as tooltip and
            // a fixed 30-pixel height; push buttons and labels are also bold, and radio buttons
            // are hidden.
            button->setCursor(Qt::PointingHandCursor);
            button->setToolTip(item);
            button->setFixedHeight(30);
            if (buttonKind == bkPushButton || buttonKind == bkLabel) {
                QFont bold = button->font();
                bold.setBold(true);
                button->setFont(bold);
            }
            if (buttonKind == bkRadioButton)
                button->setVisible(false);
        }
    }
    if (count() > 0)
        setCurrentIndex(0);
    // Without AlwaysSelect, headers keep their default of no selection, so SetSelectedIndex turns
    // every click into -1 and no tool button stays checked.
    if (AlwaysSelect) {
        for (int i = 0; i < count(); ++i)
            Header(i)->SetAllowSelected(true);
    }
}
