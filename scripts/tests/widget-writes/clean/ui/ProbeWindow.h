#pragma once

#include <QDialog>

class QLineEdit;

// A window as the program has them: it gathers values and calls an operation.
class ProbeWindow : public QDialog
{
public:
    void Save();
    void Show();

private:
    QLineEdit* m_name = nullptr;
};
