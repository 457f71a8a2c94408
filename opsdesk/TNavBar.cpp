/*
 * Builds a scrolling navigation bar of collapsible groups, each a checkable header button whose
 * toggled signal shows or hides a body widget holding that group's item buttons. Groups are
 * addressed by the index AddGroup returns, which is their position in m_groups, and items by their
 * order within a group. All item buttons of every group join one exclusive button group, so only
 * one link is checked at a time. A click emits LinkClicked with the group and item captions.
 * Colours given to SetStyleColor are merged into one style sheet on the content widget.
 */
#include "TNavBar.h"

#include "TNavImages.h"

#include <QButtonGroup>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Icon edge lengths in pixels: the first for links of groups that use small images, the second for
// the rest.
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;

} // namespace

TNavBar::TNavBar(QWidget* parent)
    : QScrollArea(parent), m_content(new QWidget), m_layout(new QVBoxLayout(m_content)),
      m_links(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("nbMain"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_content->setObjectName(QStringLiteral("nbMainContent"));
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    // The stretch stays the layout's last entry for the bar's whole life, and AddGroup inserts in
    // front of it so the groups stay packed at the top.
    m_layout->addStretch(1);
    setWidget(m_content);
    setCursor(Qt::PointingHandCursor);
    m_links->setExclusive(true);
    ApplyStyle();
}

TNavBar::~TNavBar() = default;

void TNavBar::Clear()
{
    // Deleting the body also deletes the item buttons, which are its children; the stretch stays
    // in the layout.
    for (Group& group : m_groups) {
        delete group.header;
        delete group.body;
    }
    m_groups.clear();
}

// The returned index is what AddItem and the accessors expect, and it stays valid until Clear. The
// smallImage argument is not used, and the header starts checked, so a new group is open.
int TNavBar::AddGroup(const QString& caption, int /*smallImage*/, int largeImage, bool useSmallImages)
{
    Group group;
    group.caption = caption;
    group.largeImage = largeImage;
    group.smallImages = useSmallImages;

    group.header = new QToolButton(m_content);
    group.header->setObjectName(QStringLiteral("navGroup"));
    group.header->setText(caption);
    group.header->setIcon(TNavImages::Icon(largeImage));
    group.header->setIconSize(QSize(20, 20));
    group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.header->setCheckable(true);
    group.header->setChecked(true);

    group.body = new QWidget(m_content);
    group.bodyLayout = new QVBoxLayout(group.body);
    group.bodyLayout->setContentsMargins(4, 2, 4, 6);
    group.bodyLayout->setSpacing(1);
    connect(group.header, &QToolButton::toggled, group.body, &QWidget::setVisible);

    // With no groups count() is 1 and at is 0, giving header 0, body 1 and stretch 2; the next
    // group then gets at = 2.
    const int at = m_layout->count() - 1; // before the stretch
    m_layout->insertWidget(at, group.header);
    m_layout->insertWidget(at + 1, group.body);
    m_groups.append(group);
    return int(m_groups.size()) - 1;
}

void TNavBar::AddItem(int groupIndex, const QString& caption, int smallImage, int largeImage)
{
    // An index outside the current groups adds nothing and reports nothing.
    if (groupIndex < 0 || groupIndex >= m_groups.size())
        return;
    Group& group = m_groups[groupIndex];
    auto* button = new QToolButton(group.body);
    button->setObjectName(QStringLiteral("navItem"));
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (group.smallImages) {
        button->setIcon(TNavImages::Icon(smallImage));
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setIcon(TNavImages::Icon(largeImage));
        button->setIconSize(QSize(kLargeIcon, kLargeIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    group.bodyLayout->addWidget(button);
    m_links->addButton(button);
    // The caption is copied so the lambda does not point into m_groups, whose elements can move as
    // the list grows.
    const QString groupCaption = group.caption;
    connect(button, &QToolButton::clicked, this,
            [this, groupCaption, caption] { emit LinkClicked(groupCaption, caption); });
    // Only the image actually shown is kept, so ItemImage returns smallImage or largeImage
    // depending on the group's choice.
    group.items.append({caption, group.smallImages ? smallImage : largeImage, button});
}

QString TNavBar::GroupCaption(int group) const
{
    // Out-of-range numbers give an empty caption here, -1 from GroupLargeImage and false from
    // GroupUsesSmallImages.
    return group >= 0 && group < m_groups.size() ? m_groups[group].caption : QString();
}

int TNavBar::GroupLargeImage(int group) const
{
    return group >= 0 && group < m_groups.size() ? m_groups[group].largeImage : -1;
}

bool TNavBar::GroupUsesSmallImages(int group) const
{
    return group >= 0 && group < m_groups.size() && m_groups[group].smallImages;
}

QStringList TNavBar::Items(int group) const
{
    QStringList captions;
    if (group >= 0 && group < m_groups.size()) {
        for (const Item& item : m_groups[group].items)
            captions << item.caption;
    }
    return captions;
}

int TNavBar::ItemImage(int group, int item) const
{
    if (group < 0 || group >= m_groups.size() || item < 0 || item >= m_groups[group].items.size())
        return -1;
    return m_groups[group].items[item].image;
}

QToolButton* TNavBar::ItemButton(const QString& groupCaption, const QString& itemCaption) const
{
    // When captions repeat, the first matching group, and the first matching item inside it, win.
    for (const Group& group : m_groups) {
        if (group.caption != groupCaption)
            continue;
        for (const Item& item : group.items) {
            if (item.caption == itemCaption)
                return item.button;
        }
    }
    return nullptr;
}

QString TNavBar::SelectedItem() const
{
    QAbstractButton* checked = m_links->checkedButton();
    // Only the item caption is returned, not its group; with no checked link the result is an
    // empty string.
    return checked ? checked->text() : QString();
}

void TNavBar::SetStyleColor(StyleColor style, const QColor& color)
{
    m_colors.insert(style, color);
    ApplyStyle();
}

QColor TNavBar::StyleColorOf(StyleColor style) const
{
    return m_colors.value(style);
}

void TNavBar::ApplyStyle()
{
    // An unset style gives an invalid colour, which falls back to the named palette role, so the
    // bar follows the application palette until a colour is set.
    auto colour = [this](StyleColor style, const char* fallback) {
        const QColor c = m_colors.value(style);
        return c.isValid() ? c.name() : QString::fromLatin1(fallback);
    };
    // The selectors match the object names given to the content widget, the group headers and the
    // item buttons.
    m_content->setStyleSheet(
        QStringLiteral(
            "#nbMainContent { background: %1; }"
            "QToolButton#navGroup { text-align: left; font-weight: bold; padding: 4px;"
            " border: 1px solid palette(mid); border-radius: 3px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(light), stop:1 %2); }"
            "QToolButton#navGroup:hover { background: %3; }"
            "QToolButton#navItem { padding: 3px; border: none; border-radius: 3px; }"
            "QToolButton#navItem:hover { background: palette(midlight); }"
            "QToolButton#navItem:checked { background: %4; }")
            .arg(colour(BarBackground, "palette(window)"), colour(GroupHeader, "palette(button)"),
                 colour(GroupHeaderHot, "palette(midlight)"), colour(LinkSelected, "palette(highlight)")));
    update();
}
