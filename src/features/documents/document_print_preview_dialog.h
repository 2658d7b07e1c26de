#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QByteArray>
#include <QDate>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class DialogActions;
class DocumentPrintPreviewDialog;
class PdfPreviewView;

// Turns the chosen print template (none: the service's default) into the PDF's bytes; called at opening
// and for every regeneration.
using PdfLoader = std::function<QCoro::Task<QByteArray>(std::optional<QString> printTemplateId)>;

// What a side panel may do with the PDF on screen; each is empty until a PDF was generated.
struct PrintPreviewFileActions
{
    std::function<void()> print;
    std::function<void()> save;
};

// A button of the caller in the preview's action bar. `run` gets the dialog (it may close it).
struct PrintPreviewAction
{
    QString label;
    QString icon {};
    bool primary = false;
    std::function<void(DocumentPrintPreviewDialog&)> run;
    // A text button rather than an outlined one (when not primary).
    bool textButton = false;
};

// The options every document screen picks from; they stay fixed while the dialog is open.
struct PrintPreviewOptions
{
    // Offers the clinic's print templates; off, the loader always gets no template.
    bool showPrintTemplateSelector = true;
    // Offers only the wristband and label templates ("Modelo de etiqueta"), with no manage entry.
    bool wristbandTemplates = false;
    // Remembers the chosen template for this kind of document ("receipt", "document:<type id>", …) and
    // settles on the clinic's default when nothing valid is remembered.
    std::optional<QString> templateMemoryKey {};
    // The title alone instead of "Pré-visualização — " and the title.
    bool plainTitle = false;
    QString closeLabel = QStringLiteral("Fechar");
    // The close button becomes the filled action (arrow icon); "Abrir para imprimir" is then outlined.
    bool closeIsPrimary = false;
    // Offers the save and print buttons; a side panel takes them over when there is one.
    bool showFileActions = true;
    QList<PrintPreviewAction> extraActions {};
    // Further controls under the template field; the function given regenerates the PDF.
    std::function<QList<QWidget*>(std::function<void()> regenerate)> fieldsBuilder {};
    // A panel beside the preview, rebuilt whenever the PDF changes.
    std::function<QWidget*(const PrintPreviewFileActions& actions)> sideActionsBuilder {};
    // Adds "Configurar", which closes the preview and then runs this.
    std::function<void()> onConfigure {};
    std::optional<QString> loadingLabel {};
    std::optional<QString> loadingHint {};
    // The base of the saved file's name instead of the title.
    std::optional<QString> downloadTitle {};
    std::optional<QString> patientName {};
    std::optional<QDate> documentDate {};
};

// The one dialog through which every document of the program is previewed, saved and printed: the
// service renders the PDF (through the caller's loader) with the print template chosen here. Open it
// with `show`; a PDF that is already final (signed) with `showSigned`.
class DocumentPrintPreviewDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key: a test of a caller may answer in advance (the preview then does not open).
    static inline const QString dialogKey = QStringLiteral("document_print_preview");

    // Opens the preview over `context` (a click outside does not close it); ends when it closes.
    static QCoro::Task<> show(QWidget* context, PdfLoader loader, QString title, PrintPreviewOptions options = {});
    // A final PDF: no template field, the title as given, "Concluir" as the primary close.
    static QCoro::Task<> showSigned(QWidget* context, QByteArray bytes, std::optional<QString> patientName,
        std::function<QWidget*(const PrintPreviewFileActions&)> sideActionsBuilder, QString title,
        std::optional<QDate> documentDate = std::nullopt);

    DocumentPrintPreviewDialog(QWidget* context, PdfLoader loader, QString title, PrintPreviewOptions options);
    ~DocumentPrintPreviewDialog() override;

    bool isGenerating() const { return m_generating; }
    bool isLoadingTemplates() const { return m_templatesLoading; }
    const std::optional<QString>& selectedTemplateId() const { return m_selectedId; }
    const std::optional<QString>& errorText() const { return m_error; }
    bool hasPdf() const { return m_bytes.has_value(); }
    const QString& previewFile() const { return m_previewFile; }
    AppSelectField* templateField() const { return m_templateField; }
    DialogActions* actionBar() const { return m_actions; }

    // Generates the PDF again with the current template.
    void regenerate();
    // The day a saved file is named after, when the document's date changed while the preview is open.
    void setDocumentDate(std::optional<QDate> date) { m_options.documentDate = date; }
    const std::optional<QDate>& documentDate() const { return m_options.documentDate; }
    void printPdf();
    void savePdf();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> init();
    QCoro::Task<> loadTemplates();
    QCoro::Task<> generate();
    QCoro::Task<> manageTemplates();
    void chooseTemplate(const QVariant& value);
    void build();
    void buildBody(QBoxLayout* layout);
    QList<QPushButton*> actionButtons();
    QPushButton* makeCloseButton();
    void showState();
    void refreshTemplateField();
    void refreshSidePanel();
    void removePreviewFile();
    bool remembersChoice() const;

    PdfLoader m_loader;
    QString m_title;
    PrintPreviewOptions m_options;
    bool m_started = false;
    bool m_generating = true;
    bool m_templatesLoading = true;
    // A field of the caller changed while a PDF was being made: one more follows it, so the preview shows the
    // last values.
    bool m_regenerateAfter = false;
    int m_generation = 0;
    JsonList m_templates;
    std::optional<QString> m_selectedId;
    std::optional<QByteArray> m_bytes;
    QString m_previewFile;
    std::optional<QString> m_error;

    AppSelectField* m_templateField = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPointer<PdfPreviewView> m_pdfView;
    QWidget* m_sideHost = nullptr;
    QPointer<QWidget> m_sidePanel;
    DialogActions* m_actions = nullptr;
    QList<QPushButton*> m_fileButtons;
};

} // namespace oravela
