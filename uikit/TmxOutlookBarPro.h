#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QToolBox>

#include <functional>

class QAbstractButton;
class QVBoxLayout;
class TmxOutlookBarPro;

// The kinds of button a header of the outlook bar holds.
enum TmxButtonKind { bkButton, bkLabel, bkCheckBox, bkPushButton, bkRadioButton };

// One header of the outlook bar: a column of buttons with at most one marked as selected.
class UIKIT_EXPORT TmxHeader : public QWidget
{
    Q_OBJECT
public:
    TmxHeader(TmxOutlookBarPro* bar, const QString& caption);

    QString Caption() const { return m_caption; }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

    bool AllowSelected() const { return m_allowSelected; }
    // Changing it clears the selection.
    void SetAllowSelected(bool allow);
    int SelectedIndex() const { return m_selectedIndex; }
    // -1 without AllowSelected; clamped to the buttons; without the bar's AlwaysSelect every
    // header first loses its selection.
    void SetSelectedIndex(int index);

    QAbstractButton* AddButton(const QString& caption, TmxButtonKind kind, const QIcon& icon);
    int ButtonCount() const { return int(m_buttons.size()); }
    QAbstractButton* Button(int index) const { return m_buttons.value(index); }
    TmxButtonKind Kind(int index) const { return m_kinds.value(index, bkButton); }

    void ClearSelectionMark();

private:
    void ShowSelection();
    void Clicked(QAbstractButton* button);

    TmxOutlookBarPro* m_bar;
    QString m_caption;
    int m_imageIndex = 0;
    bool m_allowSelected = false;
    int m_selectedIndex = -1;
    QList<QAbstractButton*> m_buttons;
    QList<TmxButtonKind> m_kinds;
    QVBoxLayout* m_column;
};

// An outlook-style bar: headers that slide open, each with a column of buttons, built from
// an INI file by InitOutLook and reporting clicks through OnItemClick.
class UIKIT_EXPORT TmxOutlookBarPro : public QToolBox
{
    Q_OBJECT
public:
    explicit TmxOutlookBarPro(QWidget* parent = nullptr);

    // The INI section whose keys list the headers; empty means "headers".
    QString HeadersStr;
    // True: every header keeps its own selection; False: one selection across the bar.
    bool AlwaysSelect = false;
    std::function<void(QAbstractButton* sender, int headerIndex, const QString& item)> OnItemClick;

    // Rebuilds the bar from the INI file (headers, their buttons, kinds and image indexes).
    void InitOutLook(const QString& fileName, const QList<QIcon>& images = {});

    // Gives every header and the bar's background the colour, for a skin's colours.
    void SetColour(const QColor& colour);
    // Takes the colour once, 100 ms after the bar is first shown (when the skin has set it).
    void ColourWhenShown(std::function<QColor()> colour);

    int HeaderCount() const { return count(); }
    TmxHeader* Header(int index) const;
    TmxHeader* AddHeader(const QString& caption);
    void ClearHeaders();

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class TmxHeader;
    std::function<QColor()> m_colourSource;
    void ItemClicked(TmxHeader* header, QAbstractButton* button);
};
