#pragma once

#include "TModuleFrameBase.h"
#include "TReportEngine.h"
#include "TReportFun.h"
#include "TSearchCondition.h"
#include "TSideRead.h"

#include <QString>

#include <memory>
#include <vector>

class DataSet;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTimer;
class QLabel;
class QToolButton;
class TDataSetView;
class TIniFile;
class TReportPreview;
class TTgTreeViewCombo;
class QTreeWidgetItem;

namespace statreports {

// The statistics frame (the plug-in's own TZqModuleFrame, not the shared skeleton of the
// business modules): a report chosen from the report tree runs over a period (and an
// optional extra condition) and is previewed, printed, exported or opened in the designer.
// Everything that makes a report lives in the ZqTjbb folder beside the program.
class TZqModuleFrame : public TModuleFrameBase
{
    Q_OBJECT
public:
    explicit TZqModuleFrame(QWidget* parent = nullptr);
    ~TZqModuleFrame() override;

    // Runs the report: builds its datasets and shows it (or opens the designer). True.
    bool ExtractTjbb(const QString& report, bool design);
    // The statement of one dataset with the placeholders replaced for the period and condition.
    TStatement GetSQLStatement(const QString& sql) const;
    // Frees the datasets of the previous run (and stops a run still going).
    void FreeAllDs();
    // "开始统计": runs the chosen report; on the embedded database its statements are read in the
    // background and its pages laid out while they are shown, so the window stays usable.
    void StartStatistics();
    // True while a report is read or laid out in the background.
    bool Running() const;

    const TReportEngine& Engine() const { return m_engine; }
    TSearchCondition Condition() const { return m_condition; }
    int DataSetCount() const { return int(m_queries.size()); }

protected:
    void MSGModuleFrameCommand() override;

private:
    struct ReportQuery;
    struct Run;

    void BuildScreen();
    QWidget* BuildTopPanel();
    QWidget* BuildToolBar();
    QToolButton* AddTool(QWidget* bar, const QString& name, const QString& hint, int icon);
    void LoadTree();
    void ChooseReport(QTreeWidgetItem* item);
    bool RequireReport();
    void ExtraCondition();
    QWidget* BuildProgress();
    // Reads the report's statements in worker threads; StatementRead takes each result.
    void RunInBackground(const QString& report);
    void StatementRead(int index, TSideRead::Result& result);
    // Rows of a report of one statement, shown while the rest are read.
    void RowsArrived(int index, const QStringList& fields, QList<QVariantList>&& rows);
    void ShowRun();
    void LayoutMore();
    void CancelRun();
    // Lays out the pages still missing before the whole report is used (print, export, find).
    void CompleteLayout();
    // Loads the report's template; false (with the message shown and nothing previewed) when it
    // cannot be read.
    bool LoadTemplate(const QString& report, TReportTemplate* tmpl, QString* file);
    void WarnFailures(const QString& report, const QStringList& failures);
    void Design();
    void ShowTemplate(const TReportTemplate& tmpl, const QString& fileName);
    // The file to export to, asked of the operator; empty when there is no report or none chosen.
    QString AskExportFile(const QString& caption, const QString& suffix, const QString& filter);
    QString ReportTitle() const;
    void ExportExcel();
    void ExportPdf();
    void PrintReport();
    void PageSetup();
    QPrinter* Printer();
    void Find();
    QString TjbbFile() const;
    QString TemplateFile(const QString& report) const;
    QString StatementKey(int i) const;

    DataSet* m_qTj;
    std::unique_ptr<TIniFile> m_tjbb;
    QString m_appPath;
    TSearchCondition m_condition;
    TTgTreeViewCombo* m_tvTjbb;
    QLineEdit* m_edItem;
    QDateEdit* m_dtpB;
    QDateEdit* m_dtpE;
    QCheckBox* m_cbFjtj;
    QMenu* m_periodMenu;
    TReportPreview* m_preview;
    TReportEngine m_engine;
    QString m_templateFile;
    std::vector<std::unique_ptr<ReportQuery>> m_queries;
    std::unique_ptr<TReportTable> m_zqcs;
    std::unique_ptr<QPrinter> m_printer;
    std::shared_ptr<Run> m_run;
    QWidget* m_progress;
    QLabel* m_progressText;
    QTimer* m_layoutTimer;
};

} // namespace statreports
