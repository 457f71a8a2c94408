#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QToolButton;
class QVBoxLayout;

// The main window's navigation bar: groups with a header that opens and closes them, each
// holding items (links) with an icon from the navigation icon set. Clicking an item selects it
// and reports its group and caption.
class TNavBar : public QScrollArea
{
    Q_OBJECT
public:
    // The style numbers whose colours the main window derives from its client panel.
    enum StyleColor { BarBackground = 4, GroupHeader = 6, GroupHeaderHot = 7, LinkSelected = 19 };

    explicit TNavBar(QWidget* parent = nullptr);
    ~TNavBar() override;

    void Clear();
    // Adds a group at the end; its header shows largeImage, its links small or large icons.
    int AddGroup(const QString& caption, int smallImage, int largeImage, bool useSmallImages);
    // Adds an item at the end of a group.
    void AddItem(int group, const QString& caption, int smallImage, int largeImage);

    int GroupCount() const { return int(m_groups.size()); }
    QString GroupCaption(int group) const;
    int GroupLargeImage(int group) const;
    bool GroupUsesSmallImages(int group) const;
    QStringList Items(int group) const;
    int ItemImage(int group, int item) const;
    // The item's button, for a click as the operator makes it; null when there is none.
    QToolButton* ItemButton(const QString& group, const QString& item) const;
    QString SelectedItem() const;

    void SetStyleColor(StyleColor style, const QColor& color);
    QColor StyleColorOf(StyleColor style) const;

signals:
    void LinkClicked(const QString& group, const QString& item);

private:
    struct Item
    {
        QString caption;
        int image = 1;
        QPointer<QToolButton> button;
    };
    struct Group
    {
        QString caption;
        int largeImage = 1;
        bool smallImages = false;
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
        QList<Item> items;
    };

    void ApplyStyle();

    QWidget* m_content;
    QVBoxLayout* m_layout;
    QButtonGroup* m_links;
    QList<Group> m_groups;
    QHash<int, QColor> m_colors;
};
