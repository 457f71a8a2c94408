#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

// The skin engine of the main window: six skins, numbered 0 to 5, each a Qt style with a
// palette. While the engine is active its skin is the application's look, so every window
// changes at once; switched off, the look the program started with comes back.
class TSkinData : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 6;
    // Display names of the skins in collection order.
    static QStringList SkinNames();
    // The palette of a skin; a number outside the collection gives skin 0.
    static QPalette SkinPalette(int number);

    explicit TSkinData(QObject* owner = nullptr);
    ~TSkinData() override;

    // Loads a skin; it shows at once when the engine is active. A number outside the
    // collection loads skin 0.
    void LoadFromCollection(int number);
    int SkinNumber() const { return m_number; }
    bool Active() const { return m_active; }
    void SetActive(bool on);

signals:
    void SkinChanged();

private:
    void Apply();

    int m_number = 0;
    bool m_active = false;
    QPalette m_startPalette;
    QString m_startStyle;
};
