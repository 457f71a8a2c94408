#pragma once

class QMenuBar;
class QWidget;

// The menu "数据管理" of the main window: backup and restore of the database and of the
// program's files. Only an administrator runs them.
void AddDataMenu(QMenuBar* menuBar, QWidget* owner);
