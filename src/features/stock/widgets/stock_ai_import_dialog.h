#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/stock/models/stock_ai_import.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class BusyButtonIcon;
class StockAiImportLineCard;

// The stock page's reference lists the import passes on to the new-item form.
struct StockAiImportInputs
{
    JsonList categories;
    JsonList locations;
    JsonList places;
    JsonList units;
};

// "Davidadudo por IA": one supplier invoice read by the service, reviewed line by line, and posted to the
// stock on approval. Completes with the number of lines posted, or none when closed.
class StockAiImportDialog : public AppDialog
{
    Q_OBJECT

public:
    enum class Step { intro, loading, review };

    StockAiImportDialog(QWidget* context, StockAiImportInputs inputs);
    static QCoro::Task<std::optional<int>> show(QWidget* context, StockAiImportInputs inputs);

    Step step() const { return m_step; }
    int tab() const { return m_tab; }
    bool isApproving() const { return m_approving; }
    const StockAiImport& import() const { return *m_import; }
    QList<StockAiImportLineCard*> cards() const;
    QLabel* footerText() const { return m_footerText; }
    QPushButton* primaryButton() const { return m_primary; }

    // The intro's button: choose the files and send them to be read.
    void pickAndRead();
    void selectTab(int tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildIntro();
    QWidget* buildLoading();
    QWidget* buildFooter();
    void showStep(Step step);
    void render();
    void renderStatus();
    QWidget* buildTabRow();
    QWidget* linesList(bool recognized);
    QWidget* details();
    QWidget* summary();
    QWidget* summaryTable(QWidget* parent);
    QWidget* supplierPanel(QWidget* parent);
    QString subtitle() const;

    QCoro::Task<> readInvoice();
    QCoro::Task<> createItemFor(int key, bool dropWhenCancelled);
    QCoro::Task<> confirmAndApprove();
    QCoro::Task<> approve();
    QCoro::Task<> registerSupplier();
    // Ends a supplier request: the buttons come back, and a failure is said.
    bool supplierCallFailed(std::exception_ptr failure, const QString& message);
    QCoro::Task<> linkSupplier();
    QCoro::Task<> addManualLine();
    QCoro::Task<> scanIntoLine(int key);
    QCoro::Task<std::optional<QString>> askBeforeApproving(QStringList warnings, bool diverges);

    StockAiImportInputs m_inputs;
    std::shared_ptr<StockAiImport> m_import;
    Step m_step = Step::intro;
    int m_tab = 0;
    bool m_approving = false;
    bool m_supplierBusy = false;

    QLabel* m_subtitle = nullptr;
    AppIconButton* m_close = nullptr;
    QStackedWidget* m_steps = nullptr;
    QWidget* m_review = nullptr;
    QVBoxLayout* m_reviewLayout = nullptr;
    QWidget* m_tabRow = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QBoxLayout* m_footerRow = nullptr;
    QLabel* m_footerText = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_primary = nullptr;
    BusyButtonIcon* m_primaryBusy = nullptr;
};

} // namespace oravela
