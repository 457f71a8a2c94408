#pragma once

#include "uikitbase_export.h"

#include <QFlags>
#include <QString>
#include <QStringList>

// File attributes to select in GetFileList. On Linux: read-only means not writable, hidden a
// name starting with ".", system a special file (socket, pipe, device), and every regular file
// counts as archived; no entry is a volume label. ftNormal takes every file found.
enum TFileAttrFlag {
    ftReadOnly = 0x01,
    ftHidden = 0x02,
    ftSystem = 0x04,
    ftVolumeID = 0x08,
    ftDirectory = 0x10,
    ftArchive = 0x20,
    ftNormal = 0x80,
};
Q_DECLARE_FLAGS(TFileAttr, TFileAttrFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileAttr)

// Appends to `list` the bare names in `path` (the current folder when empty) that match each of
// the ";"-separated masks in turn ("*.*" when empty; letter case ignored), keeping those with a
// requested attribute, or all found when ftNormal is requested. Names may repeat across masks.
// The current folder is never changed. False when `path` is no folder that can be read.
UIKITBASE_EXPORT bool GetFileList(const QString& path, const QString& mask, QStringList& list,
                                  TFileAttr attrs);

// `list` becomes the names of the visible sub-folders of `path` (the current folder when empty),
// sorted by name. False when `path` cannot be read.
UIKITBASE_EXPORT bool GetDirList(const QString& path, QStringList& list);

// `s` without one trailing path separator ("\\" or "/").
UIKITBASE_EXPORT QString DelSlash(const QString& s);
