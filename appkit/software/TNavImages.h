#pragma once

#include "appsoftware_export.h"

#include <QIcon>
#include <QPixmap>

// The icon set behind the navigation items' icon numbers 0 to 87, shared by the navigation
// bar and the navigation-item editor. The icons are drawn, so no image file can be missing.
class APPSOFTWARE_EXPORT TNavImages
{
public:
    TNavImages() = delete;

    static constexpr int Count = 88;

    static bool IsValid(int index) { return index >= 0 && index < Count; }
    // A null pixmap or icon for a number outside the set.
    static QPixmap Pixmap(int index, int size);
    static QIcon Icon(int index);
};
