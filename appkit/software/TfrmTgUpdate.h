#pragma once

#include "appsoftware_export.h"

#include "TZqForm.h"

class DataSet;
class QLabel;
class QTabWidget;

// The version-update dialog: packs the program environment into a version file for the
// supplier, stores an upgrade file received from the supplier, and starts the upgrade.
class APPSOFTWARE_EXPORT TfrmTgUpdate : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmTgUpdate(QWidget* parent = nullptr);

    QString GetUpId() const;
    // Stores the file's bytes unchanged in the field of the data set's current row.
    void SaveBlodFile(const QString& fileName, const QString& fieldName, DataSet* dataSet);
    // The upgrader program in the program folder (deployment setting "Upgrader", default
    // "renewer"); empty when there is no such executable file.
    static QString UpgraderPath();
    // True once "自动升级" started the upgrader; the dialog has closed then.
    bool UpgraderStarted() const { return m_upgraderStarted; }

private:
    QWidget* BuildUpgradePage();
    QWidget* BuildDefinitionPage();
    void DefineVersion();
    void ImportUpgrade();
    // The answer of the import that ran beside the window: empty when the file was stored.
    void UpgradeImported(const QString& problem, bool refused);
    void AutoUpgrade();

    QTabWidget* m_pages;
    QLabel* m_tips = nullptr; // lbTips
    QLabel* m_importing = nullptr;
    QList<QWidget*> m_upgradeButtons; // not clicked again while an import runs
    bool m_upgraderStarted = false;
};

// Opens the version-update dialog modally; true when it started the upgrader, so that the
// program ends.
APPSOFTWARE_EXPORT bool RunZqUpDate();
