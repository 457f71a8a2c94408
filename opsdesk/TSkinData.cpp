/*
 * Keeps a fixed table of skins and, while the engine is active, makes the selected one the
 * application-wide Fusion style and palette. The engine remembers the application palette and
 * style name at construction and puts them back when it is switched off. LoadFromCollection and
 * SetActive both end in Apply. Apply also passes the skin's window colour to TZqForm and emits
 * SkinChanged.
 */
#include "TSkinData.h"

#include "TZqForm.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// One table entry: a display name, four RGB colours for the window, base, button and highlight
// roles, and whether the text must be light.
struct Skin
{
    const char16_t* name;
    QRgb window;
    QRgb base;
    QRgb button;
    QRgb highlight;
    bool dark;
};

// The fourth skin is the lavender of the system's forms (red A3, green A3, blue D1).
const Skin kSkins[TSkinData::Count] = {
    {u"经典银灰", 0xefefef, 0xffffff, 0xe6e6e6, 0x3874d8, false},
    {u"淡雅紫韵", 0xd1c8e6, 0xfbfaff, 0xc9bfe3, 0x6a4fa8, false},
    {u"碧海蓝天", 0xd6e6f5, 0xffffff, 0xc8dcf0, 0x2f6fb5, false},
    {u"紫气东来", 0xa3a3d1, 0xffffff, 0xc4c4de, 0x4f4f9e, false},
    {u"青青草原", 0xdcebd6, 0xffffff, 0xcfe3c6, 0x3f7f2e, false},
    {u"静夜墨色", 0x35393f, 0x25282c, 0x41464d, 0x4f8fd8, true},
};

QPalette makePalette(const Skin& skin)
{
    const QColor window = QColor::fromRgb(skin.window);
    const QColor text = skin.dark ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::black);
    // The two-colour constructor derives the remaining roles from button and window; the calls
    // below override the roles the skins set explicitly.
    QPalette palette(QColor::fromRgb(skin.button), window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor::fromRgb(skin.base));
    // Dark skins lighten alternate rows more, 120 against 108 percent, so those rows still differ
    // from the window.
    palette.setColor(QPalette::AlternateBase, window.lighter(skin.dark ? 120 : 108));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor::fromRgb(skin.button));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor::fromRgb(skin.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText,
                     skin.dark ? QColor(0x90, 0x90, 0x90) : QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     skin.dark ? QColor(0x70, 0x70, 0x70) : QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     skin.dark ? QColor(0x70, 0x70, 0x70) : QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     skin.dark ? QColor(0x70, 0x70, 0x70) : QColor(0xa0, 0xa0, 0xa0));
    return palette;
}

} // namespace

QStringList TSkinData::SkinNames()
{
    QStringList names;
    for (const Skin& skin : kSkins)
        names << QString::fromUtf16(skin.name);
    return names;
}

QPalette TSkinData::SkinPalette(int number)
{
    // Out-of-range numbers fall back to skin 0 instead of indexing past the table.
    if (number < 0 || number >= Count)
        number = 0;
    return makePalette(kSkins[number]);
}

TSkinData::TSkinData(QObject* owner) : QObject(owner)
{
    // Taken at construction, so switching the engine off restores the look in force when this
    // object was made, not the one at program start.
    m_startPalette = QApplication::palette();
    if (QApplication::style())
        m_startStyle = QApplication::style()->name();
}

TSkinData::~TSkinData() = default;

void TSkinData::LoadFromCollection(int number)
{
    m_number = number >= 0 && number < Count ? number : 0;
    if (m_active)
        Apply();
}

void TSkinData::SetActive(bool on)
{
    // With an unchanged state there is no repeated Apply and no SkinChanged.
    if (m_active == on)
        return;
    m_active = on;
    Apply();
}

void TSkinData::Apply()
{
    if (m_active) {
        // When Fusion cannot be created, the current style stays and only the palette changes.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
        QApplication::setPalette(SkinPalette(m_number));
        TZqForm::SetSkinColor(SkinPalette(m_number).color(QPalette::Window));
    } else {
        if (!m_startStyle.isEmpty()) {
            if (QStyle* style = QStyleFactory::create(m_startStyle))
                QApplication::setStyle(style);
        }
        QApplication::setPalette(m_startPalette);
        // An invalid colour is passed while the engine is off.
        TZqForm::SetSkinColor(QColor());
    }
    emit SkinChanged();
}
